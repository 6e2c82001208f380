// Component ownership: owners destroy what they own, last created first.
#include "ui/Component.h"

#include <algorithm>

namespace ui {

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Each destructor takes its component out of components_ (through RemoveComponent), so
  // the list stays valid even when a child destroys siblings or adds new components.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    delete c;
    if (!components_.empty() && components_.back() == c) components_.pop_back();
  }
}

void TComponent::InsertComponent(TComponent* c) {
  if (!c || c->owner_ == this) return;
  if (c->owner_) c->owner_->RemoveComponent(c);
  c->owner_ = this;
  components_.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it == components_.end()) return;
  components_.erase(it);
  c->owner_ = nullptr;
}

}  // namespace ui
