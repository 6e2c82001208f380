// Timers and the notification-area icon.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/Component.h"
#include "ui/Graphics.h"
#include "ui/Types.h"

namespace ui {

class ITimerImpl;
class ITrayImpl;
class TPopupMenu;

// A repeating timer on the user-interface thread. Changing Interval while it runs restarts
// the wait: the next tick comes one new interval after the change.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);  // interval 1000 ms, enabled (as the platform's)
  ~TTimer() override;

  uint32_t Interval() const { return Interval_; }
  void SetInterval(uint32_t Ms);
  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool On);
  // How late a tick may come (milliseconds), so that the system can serve several timers
  // with one wake-up; 0, the default, leaves it to the system. Takes effect at the next
  // (re)start of the wait.
  uint32_t Tolerance() const { return Tolerance_; }
  void SetTolerance(uint32_t Ms) { Tolerance_ = Ms; }
  TNotifyEvent OnTimer;

  void HandleTick();  // called by the backend; guarded

 private:
  void Apply();
  uint32_t Interval_ = 1000;
  uint32_t Tolerance_ = 0;
  bool Enabled_ = true;
  std::unique_ptr<ITimerImpl> Impl_;
};

// The program's icon in the notification area, with its hint, balloon notices and menu.
class TTrayIcon : public TComponent {
 public:
  explicit TTrayIcon(TComponent* AOwner);
  ~TTrayIcon() override;

  void SetIcon(const TRgba16Image& Icon);
  bool HasIcon() const { return HasIcon_; }
  const std::string& Hint() const { return Hint_; }
  void SetHint(const std::string& Text);  // reaches the shell only when the text changes
  bool Visible() const { return Visible_; }
  void SetVisible(bool V);
  TPopupMenu* PopUpMenu = nullptr;  // not owned; opened by a right click on the icon

  std::string BalloonTitle;
  std::string BalloonHint;
  uint32_t BalloonTimeout = 3000;  // milliseconds
  void ShowBalloonHint();          // shows the current title, text and time
  // Whether the desktop has a notification area that shows the icon; without one, a window
  // hidden "in the tray" could not be brought back.
  bool HostPresent() const;
  // Whether the hint may be read at any moment (see ITrayImpl::HintReadAnyTime): only a
  // hint kept current is right when read.
  bool HintReadAnyTime() const;

  TNotifyEvent OnClick;  // a left click on the icon (each click of a double click)
  // The pointer moved over the icon: its hint is about to be read. Not every shell says so.
  TNotifyEvent OnMouseMove;

  void HandleClick();      // called by the backend; guarded
  void HandleMouseMove();  // called by the backend; guarded
  const TRgba16Image& IconImage() const { return Icon_; }

 private:
  TRgba16Image Icon_;
  bool HasIcon_ = false;
  std::string Hint_;
  bool Visible_ = false;
  std::unique_ptr<ITrayImpl> Impl_;
};

}  // namespace ui
