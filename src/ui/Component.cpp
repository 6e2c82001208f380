// Component ownership: owners destroy what they own, last created first.
#include "ui/Component.h"

#include <algorithm>

namespace ui {

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (Owner_) Owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Taken out of the list before it goes, so the list stays valid even when a destructor
  // destroys siblings or adds new components.
  while (!Components_.empty()) {
    TComponent* c = Components_.back();
    Components_.pop_back();
    c->Owner_ = nullptr;
    delete c;
  }
}

void TComponent::InsertComponent(TComponent* C) {
  if (!C || C->Owner_ == this) return;
  if (C->Owner_) C->Owner_->RemoveComponent(C);
  C->Owner_ = this;
  Components_.push_back(C);
}

void TComponent::RemoveComponent(TComponent* C) {
  auto it = std::find(Components_.begin(), Components_.end(), C);
  if (it == Components_.end()) return;
  Components_.erase(it);
  C->Owner_ = nullptr;
}

}  // namespace ui
