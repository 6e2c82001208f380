// The tray icon's popup menu. A menu item whose caption is "-" is a separator.
#pragma once
#include <string>
#include <vector>

#include "ui/Component.h"
#include "ui/Types.h"

namespace ui {

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  std::string Caption;
  bool Enabled = true;
  TNotifyEvent OnClick;
  bool IsSeparator() const { return Caption == "-"; }
  void HandleClick();  // called by the backend; raises OnClick when enabled; guarded
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  void Add(TMenuItem* item);  // appends; the item stays owned by its owner
  const std::vector<TMenuItem*>& Items() const { return items_; }

 private:
  std::vector<TMenuItem*> items_;  // not owned
};

}  // namespace ui
