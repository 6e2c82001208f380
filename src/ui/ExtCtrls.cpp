// Timers and the tray icon: portable state over the backend's timer and shell icon.
#include "ui/ExtCtrls.h"

#include "ui/Backend.h"
#include "ui/Guard.h"

namespace ui {

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), Impl_(Backend().WindowSystem->CreateTimer(*this)) {
  Apply();
}

// Drops the backend's timer first, while the rest of the object is still whole, because it was
// created with a reference to this object.
TTimer::~TTimer() { Impl_.reset(); }

void TTimer::SetInterval(uint32_t Ms) {
  if (Interval_ == Ms) return;
  Interval_ = Ms;
  Apply();
}

void TTimer::SetEnabled(bool On) {
  if (Enabled_ == On) return;
  Enabled_ = On;
  Apply();
}

// Brings the backend's timer in line with the fields. An interval of 0 stops it just as Enabled =
// false does, and the constructor's call starts a new timer at once with the defaults.
void TTimer::Apply() {
  if (!Impl_) return;
  if (Enabled_ && Interval_ > 0) {
    // SetTolerance only stores its value, so this is where it reaches the backend, ahead of the
    // Start it applies to.
    Impl_->SetTolerance(Tolerance_);
    Impl_->Start(Interval_);
  } else {
    Impl_->Stop();
  }
}

void TTimer::HandleTick() {
  // Tested again at the tick itself, so one that arrives after the timer was switched off does
  // nothing.
  if (!Enabled_ || Interval_ == 0 || !OnTimer) return;
  RunGuarded([&] { OnTimer(this); });
}

// ---------------------------------------------------------------------------------------

TTrayIcon::TTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), Impl_(Backend().WindowSystem->CreateTray(*this)) {}

TTrayIcon::~TTrayIcon() { Impl_.reset(); }

// Pictures are not compared, unlike the hint and the visibility: each call copies the image and
// hands it on.
void TTrayIcon::SetIcon(const TRgba16Image& Icon) {
  Icon_ = Icon;
  HasIcon_ = true;
  Impl_->SetIcon(Icon_);
}

void TTrayIcon::SetHint(const std::string& Text) {
  if (Text == Hint_) return;
  Hint_ = Text;
  Impl_->SetHint(Hint_);
}

void TTrayIcon::SetVisible(bool V) {
  if (Visible_ == V) return;
  Visible_ = V;
  Impl_->SetVisible(V);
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
