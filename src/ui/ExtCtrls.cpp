// Timers and the tray icon: portable state over the backend's timer and shell icon.
#include "ui/ExtCtrls.h"

#include "ui/Backend.h"
#include "ui/Guard.h"

namespace ui {

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), Impl_(Backend().WindowSystem->CreateTimer(*this)) {
  Apply();
}

TTimer::~TTimer() { Impl_.reset(); }

void TTimer::SetInterval(uint32_t ms) {
  if (Interval_ == ms) return;
  Interval_ = ms;
  Apply();
}

void TTimer::SetEnabled(bool on) {
  if (Enabled_ == on) return;
  Enabled_ = on;
  Apply();
}

void TTimer::Apply() {
  if (!Impl_) return;
  if (Enabled_ && Interval_ > 0) {
    Impl_->SetTolerance(Tolerance_);
    Impl_->Start(Interval_);
  } else {
    Impl_->Stop();
  }
}

void TTimer::HandleTick() {
  if (!Enabled_ || Interval_ == 0 || !OnTimer) return;
  RunGuarded([&] { OnTimer(this); });
}

// ---------------------------------------------------------------------------------------

TTrayIcon::TTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), Impl_(Backend().WindowSystem->CreateTray(*this)) {}

TTrayIcon::~TTrayIcon() { Impl_.reset(); }

void TTrayIcon::SetIcon(const TRgba16Image& icon) {
  Icon_ = icon;
  HasIcon_ = true;
  Impl_->SetIcon(Icon_);
}

void TTrayIcon::SetHint(const std::string& text) {
  if (text == Hint_) return;
  Hint_ = text;
  Impl_->SetHint(Hint_);
}

void TTrayIcon::SetVisible(bool v) {
  if (Visible_ == v) return;
  Visible_ = v;
  Impl_->SetVisible(v);
}

void TTrayIcon::ShowBalloonHint() { Impl_->ShowBalloon(BalloonTitle, BalloonHint, BalloonTimeout); }

bool TTrayIcon::HostPresent() const { return Impl_->HostPresent(); }

bool TTrayIcon::HintReadAnyTime() const {
  return Visible_ && Impl_->HintReadAnyTime();
}

void TTrayIcon::HandleClick() {
  if (OnClick) RunGuarded([&] { OnClick(this); });
}

void TTrayIcon::HandleMouseMove() {
  if (OnMouseMove) RunGuarded([&] { OnMouseMove(this); });
}

}  // namespace ui
