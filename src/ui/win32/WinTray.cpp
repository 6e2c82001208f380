// Tray icon messages use NOTIFYICON_VERSION_4: the event is the low word of lParam; a
// right-button release, the menu key and Shift+F10 on the selected icon arrive as
// WM_CONTEXTMENU; a left click as WM_LBUTTONUP followed by NIN_SELECT, and Enter or Space on
// the icon selected from the keyboard (Win+B, the arrows) as NIN_KEYSELECT.
#include "ui/win32/WinTray.h"

#include <cwchar>
#include <vector>

#include "ui/ExtCtrls.h"
#include "ui/Menus.h"
#include "ui/win32/WinWindowSystem.h"
#include "ui/win32/WinIcon.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

namespace {

// Copies text into a fixed shell buffer, cut at a whole UTF-16 character.
template <size_t N>
void CopyField(wchar_t (&Dst)[N], const std::wstring& Src) {
  size_t n = Src.size() < N - 1 ? Src.size() : N - 1;
  if (n > 0 && n < Src.size() && Src[n - 1] >= 0xD800 && Src[n - 1] <= 0xDBFF) --n;
  wmemcpy(Dst, Src.data(), n);
  Dst[n] = L'\0';
}

}  // namespace

TWin32Tray::TWin32Tray(TTrayIcon& Tray) : tray_(Tray), id_(Win32().AddTray(this)) {
  if (Tray.HasIcon()) icon_ = MakeIcon(Tray.IconImage(), GetSystemMetrics(SM_CXSMICON));
  hint_ = Widen(Tray.Hint());
}

TWin32Tray::~TWin32Tray() {
  if (added_) {
    NOTIFYICONDATAW d = Base(0);
    Shell_NotifyIconW(NIM_DELETE, &d);
  }
  Win32().RemoveTray(id_);
}

NOTIFYICONDATAW TWin32Tray::Base(UINT Flags) const {
  NOTIFYICONDATAW d{};
  d.cbSize = sizeof(d);
  d.hWnd = Win32().Helper();
  d.uID = id_;
  d.uFlags = Flags;
  return d;
}

void TWin32Tray::Add() {
  NOTIFYICONDATAW d = Base(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
  d.uCallbackMessage = kMsgTray;
  d.hIcon = icon_ ? icon_.get() : LoadIconW(nullptr, IDI_APPLICATION);
  CopyField(d.szTip, hint_);
  added_ = Shell_NotifyIconW(NIM_ADD, &d) != FALSE;
  if (!added_) return;
  // The version is per add: a re-added icon would fall back to the old message format.
  d.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &d);
}

void TWin32Tray::SetIcon(const TRgba16Image& Icon) {
  TIconHandle made = MakeIcon(Icon, GetSystemMetrics(SM_CXSMICON));
  if (added_) {
    NOTIFYICONDATAW d = Base(NIF_ICON);
    d.hIcon = made ? made.get() : LoadIconW(nullptr, IDI_APPLICATION);
    Shell_NotifyIconW(NIM_MODIFY, &d);
  }
  icon_ = std::move(made);  // the shell keeps its own copy
}

void TWin32Tray::SetHint(const std::string& Text) {
  hint_ = Widen(Text);
  if (!added_) return;
  NOTIFYICONDATAW d = Base(NIF_TIP | NIF_SHOWTIP);
  CopyField(d.szTip, hint_);
  Shell_NotifyIconW(NIM_MODIFY, &d);
}

void TWin32Tray::SetVisible(bool Visible) {
  if (Visible && !added_) {
    Add();
  } else if (!Visible && added_) {
    NOTIFYICONDATAW d = Base(0);
    Shell_NotifyIconW(NIM_DELETE, &d);
    added_ = false;
  }
}

void TWin32Tray::ShowBalloon(const std::string& Title, const std::string& Text, uint32_t TimeoutMs) {
  if (!added_) return;
  NOTIFYICONDATAW d = Base(NIF_INFO);
  CopyField(d.szInfoTitle, Widen(Title));
  CopyField(d.szInfo, Widen(Text));
  d.uTimeout = TimeoutMs;
  d.dwInfoFlags = NIIF_NONE;
  Shell_NotifyIconW(NIM_MODIFY, &d);
}

void TWin32Tray::OnShellRestarted() {
  if (!added_) return;
  added_ = false;
  Add();
}

void TWin32Tray::OnNotify(UINT Event) {
  switch (Event) {
    case WM_LBUTTONUP:
      // The NIN_SELECT that follows is this same click.
      selectFollows_ = true;
      tray_.HandleClick();
      break;
    case NIN_SELECT:
      // Shells that report a click only as a selection still get their click.
      if (!selectFollows_) tray_.HandleClick();
      selectFollows_ = false;
      break;
    case NIN_KEYSELECT:
      tray_.HandleClick();
      break;
    case WM_MOUSEMOVE:
    case NIN_POPUPOPEN:  // the pointer rests on the icon (or the keyboard reached it)
      tray_.HandleMouseMove();
      break;
    case WM_CONTEXTMENU:
      OpenMenu();
      break;
    default:
      break;
  }
}

void TWin32Tray::OpenMenu() {
  TPopupMenu* menu = tray_.PopUpMenu;
  if (!menu || menu->Items().empty()) return;
  TMenuHandle popup(CreatePopupMenu());
  if (!popup) return;
  std::vector<TMenuItem*> items = menu->Items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->IsSeparator()) {
      AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
    } else {
      UINT flags = MF_STRING | (items[i]->Enabled ? MF_ENABLED : MF_GRAYED) |
                   (items[i]->Checked ? MF_CHECKED : MF_UNCHECKED);
      AppendMenuW(popup.get(), flags, UINT_PTR(i + 1), Widen(items[i]->Caption).c_str());
    }
  }
  HWND helper = Win32().Helper();
  UINT self = id_;
  POINT pt{};
  GetCursorPos(&pt);
  // Without the foreground the menu would not close when the user clicks elsewhere; the
  // WM_NULL afterwards lets the shell's next click be handled normally.
  SetForegroundWindow(helper);
  const UINT layout = menu->RightToLeft ? TPM_LAYOUTRTL : 0;
  UINT id = UINT(TrackPopupMenu(popup.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | layout,
                                pt.x, pt.y, 0, helper, nullptr));
  PostMessageW(helper, WM_NULL, 0, 0);
  // Timers ran during the menu's modal loop: act only if this icon, its menu and the item
  // are all still there.
  if (id == 0 || Win32().FindTray(self) != this || tray_.PopUpMenu != menu) return;
  const auto& now = menu->Items();
  if (id <= now.size() && now[id - 1] == items[id - 1]) now[id - 1]->HandleClick();
}

}  // namespace ui::win32
