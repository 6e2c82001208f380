// The tray icon's popup menu. A menu item whose caption is "-" is a separator; a checked
// item shows a check mark beside its caption.
#pragma once
#include <string>
#include <vector>

#include "ui/Component.h"
#include "ui/Types.h"

namespace ui {

class TPopupMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;  // leaves the menu it was added to
  std::string Caption;
  bool Enabled = true;
  bool Checked = false;  // read when the menu opens
  // An on/off option: shown with its check state even while unchecked (where the menu has
  // a separate kind of item for it).
  bool Checkable = false;
  TNotifyEvent OnClick;
  bool IsSeparator() const { return Caption == "-"; }
  void HandleClick();  // called by the backend; raises OnClick when enabled; guarded

 private:
  friend class TPopupMenu;
  TPopupMenu* Menu_ = nullptr;  // not owned
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  void Add(TMenuItem* Item);  // appends; the item stays owned by its owner
  const std::vector<TMenuItem*>& Items() const { return Items_; }
  // Laid out right to left (a right-to-left language): the captions and the check marks
  // start at the right. Read when the menu opens.
  bool RightToLeft = false;

 private:
  friend class TMenuItem;
  std::vector<TMenuItem*> Items_;  // not owned
};

}  // namespace ui
