// Timers and the tray icon: portable state over the backend's timer and shell icon.
#include "ui/ExtCtrls.h"

#include "ui/Backend.h"
#include "ui/Guard.h"

namespace ui {

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), impl_(Backend().WindowSystem->CreateTimer(*this)) {
  Apply();
}

TTimer::~TTimer() { impl_.reset(); }

void TTimer::SetInterval(uint32_t ms) {
  if (interval_ == ms) return;
  interval_ = ms;
  Apply();
}

void TTimer::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Apply();
}

void TTimer::Apply() {
  if (!impl_) return;
  if (enabled_ && interval_ > 0) {
    impl_->SetTolerance(tolerance_);
    impl_->Start(interval_);
  } else {
    impl_->Stop();
  }
}

void TTimer::HandleTick() {
  if (!enabled_ || interval_ == 0 || !OnTimer) return;
  RunGuarded([&] { OnTimer(this); });
}

// ---------------------------------------------------------------------------------------

TTrayIcon::TTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), impl_(Backend().WindowSystem->CreateTray(*this)) {}

TTrayIcon::~TTrayIcon() { impl_.reset(); }

void TTrayIcon::SetIcon(const TRgba16Image& icon) {
  icon_ = icon;
  hasIcon_ = true;
  impl_->SetIcon(icon_);
}

void TTrayIcon::SetHint(const std::string& text) {
  if (text == hint_) return;
  hint_ = text;
  impl_->SetHint(hint_);
}

void TTrayIcon::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  impl_->SetVisible(v);
}

void TTrayIcon::ShowBalloonHint() { impl_->ShowBalloon(BalloonTitle, BalloonHint, BalloonTimeout); }

bool TTrayIcon::HostPresent() const { return impl_->HostPresent(); }

bool TTrayIcon::HintReadAnyTime() const {
  return visible_ && impl_->HintReadAnyTime();
}

void TTrayIcon::HandleClick() {
  if (OnClick) RunGuarded([&] { OnClick(this); });
}

void TTrayIcon::HandleMouseMove() {
  if (OnMouseMove) RunGuarded([&] { OnMouseMove(this); });
}

}  // namespace ui
