// The tray's popup menu and its items.
#include "ui/Menus.h"

#include <algorithm>

#include "ui/Forms.h"

namespace ui {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  if (menu_) {
    auto& items = menu_->items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
}

void TMenuItem::HandleClick() {
  if (Enabled && OnClick) RunGuarded([&] { OnClick(this); });
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

TPopupMenu::~TPopupMenu() {
  DestroyComponents();
  for (TMenuItem* item : items_) item->menu_ = nullptr;
}

void TPopupMenu::Add(TMenuItem* item) {
  if (!item || item->menu_ == this) return;
  if (item->menu_) {
    auto& other = item->menu_->items_;
    other.erase(std::remove(other.begin(), other.end(), item), other.end());
  }
  item->menu_ = this;
  items_.push_back(item);
}

}  // namespace ui
