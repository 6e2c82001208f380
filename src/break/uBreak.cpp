// The break window's logic: construction, the countdown arithmetic, the tip rotation, the
// clock with its repaint decision (what differs from the frame on screen) and its pace, the
// Esc-twice skip rule and the refused closes.
#include "break/uBreak.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "break/uBreak_Ring.h"
#include "draw/uPalette.h"
#include "draw/uScheme.h"
#include "lang/uLang.h"
#include "ui/Services.h"

int32_t TipSeed = 0;

namespace {
constexpr double kEscWindowDays = 3.0 / 86400.0;
// How far a periodic timer's tick may drift from the grid before it is set again: the
// system's timer tick on Windows (15.6 ms).
constexpr uint32_t kTimerSlackMs = 16;
}  // namespace

TStr BreakTitleOf(TBreakLook Look) {
  switch (Look) {
    case blLong: return sLongBreakTitle;
    case blEye: return sEyeTitle;
    default: return sBreakTitle;
  }
}

std::string BreakTipText(TBreakLook Look, int32_t N) {
  switch (Look) {
    case blLong: return Tr(TStr(sLongTip1 + ((N % 4) + 4) % 4));
    case blEye: return Tr(sEyeTip);
    default: return TipText(N);
  }
}

namespace {
// Covers an eye break's window, painting nothing: a click anywhere on it ends the break.
class TClickCatcher : public ui::TGraphicControl {
 public:
  using ui::TGraphicControl::TGraphicControl;
  void Paint() override {}
};
}  // namespace

void TBreakForm::SetLook(TBreakLook NewLook) {
  Look = NewLook;
  if (Look != blEye) return;
  auto* catcher = new TClickCatcher(this);  // owned by the window
  catcher->SetParent(this);
  catcher->SetBounds(0, 0, ClientWidth(), ClientHeight());
  catcher->OnClick = [this](ui::TObject*) {
    if (OnSkip) OnSkip(this);
  };
  Invalidate();
}

std::string FormatCountdown(int32_t Seconds) {
  if (Seconds < 0) Seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%.2d", static_cast<int>(Seconds / 60),
                static_cast<int>(Seconds % 60));
  return buf;
}

TBreakForm::TBreakForm(ui::TComponent* Owner, const ui::TMonitor& Monitor, bool Primary)
    : ui::TForm(Owner) {
  IsPrimary = Primary;
  TotalSeconds = 1;
  EndTime = ui::Now();
  ShownTip = -1;
  SetCaption("Break time");
  SetBorderStyle(ui::bsNone);
  SetFormStyle(ui::fsSystemStayOnTop);
  SetShowInTaskBar(ui::stNever);
  SetColor(palette::kBackground);
  // The caches follow high contrast on the next paint; the ground at once.
  OnDisplayChange = [this](ui::TObject*) { SetColor(TInks::Current()(palette::kBackground)); };
  SetDoubleBuffered(true);
  SetOpaquePaint(true);  // BreakPaint covers the backdrop and the ring tile itself
  SetBoundsRect(Monitor.BoundsRect);
  OnPaint = [this](ui::TObject* Sender) { BreakPaint(Sender); };
  OnKeyDown = [this](ui::TObject* Sender, ui::TKey& Key, ui::TShiftState Shift) {
    BreakKeyDown(Sender, Key, Shift);
  };
  // Assistive technology reads the window as its title and the time left, when it asks.
  OnDescribe = [this](ui::TAccessibleInfo& Info) {
    const int32_t shown = static_cast<int32_t>(std::ceil(RemainingSeconds() - 0.001));
    Info.Name = Look == blRegular
                    ? FormatText(Tr(sAccBreakWindow), {FormatCountdown(shown)})
                    : Tr(BreakTitleOf(Look)) + ", " + FormatCountdown(shown);
  };
  Clock = new ui::TTimer(this);
  Clock->SetInterval(100);
  Clock->OnTimer = [this](ui::TObject* Sender) { ClockTick(Sender); };
  Clock->SetEnabled(true);
}

TBreakForm::~TBreakForm() {
  // No tick may reach a window whose caches are going away.
  if (Clock) Clock->SetEnabled(false);
  RingBase.reset();
  FastRing_.reset();
}

void TBreakForm::StartCountdown(int32_t Seconds, ui::TDateTime EndsAt) {
  TotalSeconds = Seconds >= 1 ? Seconds : 1;
  EndTime = EndsAt;
  Invalidate();
  // The whole window shows the new countdown at its next paint; until then the frame on
  // screen is the old one, and the clock follows the new break from now on.
  if (HasShownFace()) {
    Face_ = CurrentFace();
    ShownTip = Face_.Tip;
    ShownEscPending = Face_.Hint == sEscAgain;
  }
  ScheduleFrame(false);
}

double TBreakForm::RemainingSeconds() const {
  const double x = (EndTime - ui::Now()) * ui::kSecondsPerDay;
  if (x < 0) return 0;
  if (x > TotalSeconds) return TotalSeconds;
  return x;
}

int32_t TBreakForm::CurrentTip() const {
  const int64_t elapsed = static_cast<int64_t>(TotalSeconds - RemainingSeconds());
  return static_cast<int32_t>((int64_t{TipSeed} + elapsed / 30) % 10);
}

bool TBreakForm::CloseQuery() { return ForceClose; }

TBreakFace TBreakForm::CurrentFace() const {
  TBreakFace f;
  const double left = RemainingSeconds();
  f.Fraction = left / TotalSeconds;
  // Less than a millisecond above a whole second still shows that second.
  f.Countdown = static_cast<int32_t>(std::ceil(left - 0.001));
  f.Tip = CurrentTip();
  f.Hint = Look == blEye      ? sEyeHint
           : !AllowSkip       ? sUnlockAuto
           : ui::Now() < EscDeadline ? sEscAgain
                              : sEscTwice;
  f.Look = Look;
  f.Language = CurrentLanguage;
  f.Colours = BreakColours();
  return f;
}

void TBreakForm::ShowFace(const TBreakFace& Face, bool FromTick) {
  if (!(Face == Face_)) {
    for (const ui::TRect& r : Damage(Face_, Face)) InvalidateRect(r, false);
    Face_ = Face;
    ShownTip = Face.Tip;
    ShownEscPending = Face.Hint == sEscAgain;
  }
  ScheduleFrame(FromTick);
}

void TBreakForm::ScheduleFrame(bool FromTick) {
  if (!Clock) return;
  const double escLeft = std::max(0.0, (EscDeadline - ui::Now()) * ui::kSecondsPerDay);
  const double R = RingRadius > 0 ? RingRadius : ComputeBreakGeometry(ClientWidth(), ClientHeight()).R;
  const uint32_t ms = NextFrameMs(RemainingSeconds(), TotalSeconds, escLeft, R);
  // Just after its own tick the clock's next one is an interval away: a periodic clock
  // that keeps to the grid within a tick of the system's timers (late by as much as the
  // processor was busy) stays as it is, without asking the system. One whose interval is
  // shorter than the wait would come early, and draw a frame before the change it is for.
  const uint32_t now = Clock->Interval();
  if (FromTick && Clock->Enabled() && now >= ms && now - ms <= kTimerSlackMs) return;
  Clock->SetInterval(ms);
}

void TBreakForm::ClockTick(ui::TObject* /*Sender*/) {
  if (!HandleAllocated()) return;
  // Before the first paint nothing is on screen to bring up to date: the paint to come
  // draws all of it.
  if (!HasShownFace()) {
    Invalidate();
    return;
  }
  ShowFace(CurrentFace(), true);
}

void TBreakForm::BreakKeyDown(ui::TObject* /*Sender*/, ui::TKey& Key, ui::TShiftState Shift) {
  if (Key == ui::kKeyF4 && (Shift & ui::ssAlt)) {
    Key = ui::kKeyNone;
    return;
  }
  if (Key == ui::kKeyEscape && Look == blEye) {  // one press is enough for a look away
    Key = ui::kKeyNone;
    if (OnSkip) OnSkip(this);
    return;
  }
  if (Key != ui::kKeyEscape || !AllowSkip) return;
  Key = ui::kKeyNone;
  const ui::TDateTime now = ui::Now();
  if (now >= EscDeadline) {
    EscDeadline = now + kEscWindowDays;
    if (HasShownFace()) {
      ShowFace(CurrentFace(), false);  // the hint's line turns amber without waiting for a tick
    } else {
      ShownEscPending = true;
      Invalidate();
    }
    return;
  }
  // A second press within the window; a key repeat counts as one. The deadline stays, so
  // a third press inside the same three seconds skips again.
  if (OnSkip) OnSkip(this);
}
