// Microsoft Active Accessibility for a form: the IAccessible object a window hands out for
// its client area (WM_GETOBJECT, OBJID_CLIENT), made from the form's accessibility tree,
// and the translation of the toolkit's events into NotifyWinEvent.
#pragma once
#include "ui/win32/WinApi.h"

#include <memory>

#include "ui/Accessibility.h"

namespace ui {
class TForm;
}

namespace ui::win32 {

// What every accessible object of one window shares. The window clears Form when it goes;
// objects that clients still hold then answer that they are disconnected.
struct TAccessibleRoot {
  TForm* Form = nullptr;  // not owned
  HWND Window = nullptr;
};

// The answer to WM_GETOBJECT for OBJID_CLIENT (0 when COM refuses).
LRESULT AccessibleClientResult(const std::shared_ptr<TAccessibleRoot>& Root, WPARAM WParam);
// The platform's event for a change in the tree.
void RaiseAccessibleEvent(HWND Window, TAccEvent Event, TAccId Id);

}  // namespace ui::win32
