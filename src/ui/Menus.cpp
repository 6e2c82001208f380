// The tray's popup menu and its items.
#include "ui/Menus.h"

#include <algorithm>

#include "ui/Forms.h"

namespace ui {

// Keeps the two-way link between a popup menu and its items consistent whichever dies first;
// neither side owns the other through it.
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  if (Menu_) {
    auto& items = Menu_->Items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
}

void TMenuItem::HandleClick() {
  if (Enabled && OnClick) RunGuarded([&] { OnClick(this); });
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

TPopupMenu::~TPopupMenu() {
  // Items the menu owns die here and erase themselves from Items_, which must still exist; the
  // loop then unhooks the survivors.
  DestroyComponents();
  for (TMenuItem* item : Items_) item->Menu_ = nullptr;
}

void TPopupMenu::Add(TMenuItem* Item) {
  if (!Item || Item->Menu_ == this) return;
  if (Item->Menu_) {
    auto& other = Item->Menu_->Items_;
    other.erase(std::remove(other.begin(), other.end(), Item), other.end());
  }
  Item->Menu_ = this;
  Items_.push_back(Item);
}

}  // namespace ui
