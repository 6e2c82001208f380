// The notification-area icon: Shell_NotifyIconW on the helper window, re-added when the
// shell restarts, with the popup menu built from the tray's menu at the moment it opens.
#pragma once
#include "ui/win32/WinApi.h"
#include <shellapi.h>

#include <string>

#include "ui/BackendWindows.h"
#include "ui/win32/WinHandles.h"

namespace ui::win32 {

class TWin32Tray : public ITrayImpl {
 public:
  explicit TWin32Tray(TTrayIcon& Tray);
  ~TWin32Tray() override;

  void SetIcon(const TRgba16Image& Icon) override;
  void SetHint(const std::string& Text) override;
  void SetVisible(bool Visible) override;
  void ShowBalloon(const std::string& Title, const std::string& Text, uint32_t TimeoutMs) override;

  // From the helper window: a mouse event on the icon (the low word of the callback's
  // lParam), and the shell's restart.
  void OnNotify(UINT Event);
  void OnShellRestarted();

 private:
  NOTIFYICONDATAW Base(UINT Flags) const;
  void Add();
  void OpenMenu();

  TTrayIcon& tray_;  // not owned; it owns this
  UINT id_;
  bool added_ = false;
  bool selectFollows_ = false;  // a left click was reported; its NIN_SELECT is not another
  TIconHandle icon_;
  std::wstring hint_;
};

}  // namespace ui::win32
