// The work / pause / break cycle: deadlines as date-times, the 250 ms tick with its sleep and
// clock-jump rule, the once-per-period heads-up, the status every state change shows, and
// when the ticker has to tick next.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/uMain.h"
#include "lang/uLang.h"
#include "system/uKeyboardGuard.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

namespace {
// Seconds from now until a deadline, rounded halves to even, never negative.
int32_t SecondsUntil(ui::TDateTime deadline) {
  int64_t s = ui::RoundHalfEven(ui::DaysToSeconds(deadline - ui::Now()));
  return s < 0 ? 0 : int32_t(s);
}
}  // namespace

double SecondsToNextTick(const TTickNeeds& n) {
  // SecondsLeft rounds halves to even: a countdown at Left shows a whole second less once
  // it is below that second less a half.
  auto until = [&](double left) { return std::max(n.Left - left, 0.0); };
  switch (n.State) {
    case tsPaused:
      return kIdleLookSeconds;  // the countdown stands still: nothing can come due
    case tsOnBreak:
      // Until its guard is in place and one of its windows has the focus, every beat.
      if (!n.BreakSettled) return 0;
      return std::min(until(0.5), kBreakLookSeconds);
    default: {
      double t = until(0.5);  // the break starts
      if (n.HeadsUp > 0) t = std::min(t, until(n.HeadsUp + 0.5));
      if (n.Watched) t = std::min(t, until(n.ShownLeft - 0.5));
      return std::min(t, kIdleLookSeconds);
    }
  }
}

uint32_t TickIntervalMs(double Seconds, uint64_t Now, uint64_t Base) {
  // Two milliseconds early rather than a beat late: whatever comes due is checked at the
  // first beat at or after it.
  const double target = double(Now) + std::max(Seconds * 1000 - 2, 1.0);
  const double beats = std::max(std::ceil((target - double(Base)) / kTickMs), 0.0);
  return uint32_t(std::max(double(Base) + beats * kTickMs - double(Now), 1.0));
}

int32_t TMainForm::SecondsLeft() const {
  switch (State_) {
    case tsPaused: return PausedLeft_;
    case tsWorking: return SecondsUntil(WorkEnd_);
    default: return SecondsUntil(BreakEnd_);
  }
}

int32_t TMainForm::WorkSeconds() const { return Settings_.WorkMinutes * SecondsPerMinute_; }
int32_t TMainForm::BreakSeconds() const { return Settings_.BreakMinutes * SecondsPerMinute_; }

void TMainForm::StartWork() {
  State_ = tsWorking;
  WorkEnd_ = ui::Now() + ui::SecondsToDays(WorkSeconds());
  WarnShown_ = false;
  RefreshStatus();
}

void TMainForm::FocusTimeChanged() {
  if (State_ == tsWorking) {
    StartWork();
  } else if (State_ == tsPaused) {
    // The pause now holds a whole new period, and a new period gets its own heads-up.
    PausedLeft_ = WorkSeconds();
    WarnShown_ = false;
  }
}

void TMainForm::StartBreak() {
  if (State_ == tsOnBreak) return;
  State_ = tsOnBreak;
  BreakTotal_ = BreakSeconds();
  BreakEnd_ = ui::Now() + ui::SecondsToDays(BreakTotal_);
  TipSeed = std::uniform_int_distribution<int32_t>(0, 999)(Rng_);
  if (Settings_.Sound) ui::MessageBeep();
  const std::vector<ui::TMonitor> monitors = ui::Screen->Monitors();
  BreakForms_.assign(monitors.size(), nullptr);
  TBreakForm* focus = nullptr;
  for (size_t i = 0; i < monitors.size(); ++i) {
    auto* f = new TBreakForm(this, monitors[i], monitors[i].Primary);
    f->AllowSkip = Settings_.AllowSkip;
    f->OnSkip = [this](ui::TObject* s) { BreakSkipped(s); };
    // The focus may have gone to another program: the next beat brings the window back.
    f->OnDeactivate = [this](ui::TObject*) { TickSoon(); };
    f->StartCountdown(BreakTotal_, BreakEnd_);
    f->Show();
    BreakForms_[i] = f;
    if (!focus || f->IsPrimary) focus = f;
  }
  if (focus) {
    focus->ShowOnTop();
    InstallKeyboardGuard();
  }
  RefreshStatus();
}

void TMainForm::EndBreak() {
  RemoveKeyboardGuard();
  for (TBreakForm* f : BreakForms_) {
    f->ForceClose = true;
    f->Hide();
    f->Release();  // a skip arrives from inside this window's own key handler
  }
  BreakForms_.clear();
  if (Settings_.Sound) ui::MessageBeep();
  StartWork();
}

void TMainForm::TogglePause() {
  if (State_ == tsWorking) {
    PausedLeft_ = SecondsLeft();
    State_ = tsPaused;
  } else if (State_ == tsPaused) {
    WorkEnd_ = ui::Now() + ui::SecondsToDays(PausedLeft_);
    State_ = tsWorking;
  }
  RefreshStatus();
}

void TMainForm::BreakSkipped(ui::TObject*) {
  if (State_ == tsOnBreak) EndBreak();
}

void TMainForm::PauseClick(ui::TObject*) { TogglePause(); }
void TMainForm::BreakNowClick(ui::TObject*) { StartBreak(); }
void TMainForm::RestartClick(ui::TObject*) {
  if (State_ != tsOnBreak) StartWork();
}

void TMainForm::ShiftBreakEnd(double Seconds) {
  BreakEnd_ += ui::SecondsToDays(Seconds);
  // Whatever moved the clock, a break never has more left than its own length.
  if (ui::DaysToSeconds(BreakEnd_ - ui::Now()) > double(BreakTotal_))
    BreakEnd_ = ui::Now() + ui::SecondsToDays(BreakTotal_);
  for (TBreakForm* f : BreakForms_) f->StartCountdown(BreakTotal_, BreakEnd_);
}

void TMainForm::Tick(ui::TObject*) {
  const uint64_t ticks = ui::GetAwakeTickCount64();
  const double elapsed = double(ticks - LastTickCount_) / 1000.0;  // awake time since the last tick
  // The ticker skips the beats that would change nothing, so the gap is taken as the 250 ms
  // beat saw it: how far the clock moved beyond the time the computer was awake, plus one
  // beat.
  const double jump = ui::DaysToSeconds(ui::Now() - LastTick_) - elapsed;
  const double gap = jump + kTickMs / 1000.0;
  LastTick_ = ui::Now();
  LastTickCount_ = ticks;
  // A long gap is time away from the computer (sleep, or the clock moved on): it counts as
  // a break already taken.
  if (gap > 120 && gap >= double(BreakSeconds())) {
    if (State_ == tsWorking) {
      StartWork();
    } else if (State_ == tsOnBreak) {
      EndBreak();
      return;
    }
  }
  if (State_ == tsWorking) {
    const int32_t left = SecondsLeft();
    const int32_t headsUp = Settings_.WarnSeconds;
    if (!WarnShown_ && headsUp > 0 && left > 0 && headsUp >= left) {
      WarnShown_ = true;
      TrayIcon->BalloonTitle = Tr(sWarnTitle);
      TrayIcon->BalloonHint = FormatText(Tr(sWarnText), {left});
      TrayIcon->BalloonTimeout = 8000;
      TrayIcon->ShowBalloonHint();
    }
    if (left == 0) StartBreak();
  } else if (State_ == tsOnBreak) {
    // A clock set back during a break (a daylight-saving change, say) moves the end back by
    // the same jump, measured against the monotonic tick count: the break keeps what it
    // had left instead of holding the screens for the jump or starting over.
    if (gap < 0) ShiftBreakEnd(jump);
    else if (ui::DaysToSeconds(BreakEnd_ - ui::Now()) > double(BreakTotal_)) ShiftBreakEnd(0);
    const int32_t left = SecondsLeft();
    bool anyActive = false;
    for (TBreakForm* f : BreakForms_) anyActive = anyActive || f->Active();
    // The primary monitor's window keeps the focus; with no monitor flagged primary, the
    // first window stands in for it, as it did when the break started.
    bool anyPrimary = false;
    for (TBreakForm* f : BreakForms_) anyPrimary = anyPrimary || f->IsPrimary;
    auto isFocus = [&](size_t i) { return anyPrimary ? BreakForms_[i]->IsPrimary : i == 0; };
    if (!anyActive && !BreakForms_.empty())
      for (size_t i = 0; i < BreakForms_.size(); ++i)
        if (isFocus(i)) BreakForms_[i]->ShowOnTop();
    for (size_t i = 0; i < BreakForms_.size(); ++i)
      if (isFocus(i)) InstallKeyboardGuard();
    if (left == 0) EndBreak();
  }
  QuietRefresh_ = true;
  RefreshStatus();
  QuietRefresh_ = false;
}

TTickNeeds TMainForm::TickNeeds() const {
  TTickNeeds n;
  n.State = State_;
  n.Left = ui::DaysToSeconds((State_ == tsOnBreak ? BreakEnd_ : WorkEnd_) - ui::Now());
  n.ShownLeft = SecondsLeft();
  n.HeadsUp = WarnShown_ ? 0 : Settings_.WarnSeconds;
  n.Watched = StatusCardOnScreen() || TrayHintWatched();
  if (State_ == tsOnBreak && HookHandle != 0)
    for (TBreakForm* f : BreakForms_) n.BreakSettled = n.BreakSettled || f->Active();
  return n;
}

void TMainForm::ScheduleTick() {
  if (!Ticker) return;
  const double seconds = SecondsToNextTick(TickNeeds());
  // A look at the clock between events may come a second late and share its wake-up.
  Ticker->SetTolerance(seconds >= kIdleLookSeconds ? 1000 : 0);
  const uint32_t ms = TickIntervalMs(seconds, ui::GetTickCount64(), TickBase_);
  // At the end of a tick the ticker's next beat is an interval away: a periodic ticker
  // that keeps to the beat within a tick of the system's timers (15.6 ms on Windows) stays
  // as it is, without asking the system.
  constexpr uint32_t kTimerSlackMs = 16;
  const uint32_t now = Ticker->Interval();
  if (QuietRefresh_ && (ms > now ? ms - now : now - ms) <= kTimerSlackMs) return;
  Ticker->SetInterval(ms);
}

void TMainForm::TickSoon() {
  if (Ticker) Ticker->SetInterval(TickIntervalMs(0, ui::GetTickCount64(), TickBase_));
}

void TMainForm::TimeChanged(ui::TObject*) { TickSoon(); }

bool TMainForm::TrayHintWatched() const { return ui::GetTickCount64() < TrayWatchedUntil_; }

void TMainForm::TrayHovered(ui::TObject*) {
  // The shell shows the hint a moment after the pointer arrives and keeps it a few seconds:
  // until then it follows the clock, from this very moment.
  constexpr uint64_t kHintReadMs = 10000;
  TrayWatchedUntil_ = ui::GetTickCount64() + kHintReadMs;
  RefreshStatus();
}

void TMainForm::RefreshStatus() {
  const int32_t left = SecondsLeft();
  switch (State_) {
    case tsWorking:
      // The shell shows the hint only when the pointer rests on the icon, and says so
      // first: a tick brings the countdown in it up to date only then (each change of state
      // does so at once).
      if (!QuietRefresh_ || TrayHintWatched())
        TrayIcon->SetHint(FormatText(Tr(sTrayNext), {FormatClock(left)}));
      break;
    case tsPaused: TrayIcon->SetHint(Tr(sTrayPaused)); break;
    default: TrayIcon->SetHint(Tr(sTrayOnBreak)); break;
  }
  const std::string pauseText = Tr(State_ == tsPaused ? sResume : sPause);
  if (PauseButton->Caption() != pauseText) PauseButton->SetCaption(pauseText);
  PauseItem->Caption = pauseText;
  const bool commands = State_ != tsOnBreak;
  if (PauseButton->Enabled() != commands) PauseButton->SetEnabled(commands);
  if (BreakNowButton->Enabled() != commands) BreakNowButton->SetEnabled(commands);
  PauseItem->Enabled = commands;
  BreakNowItem->Enabled = commands;
  // Only a card on screen that would look different is repainted; a hidden, minimized or
  // covered window is painted whole when it shows again.
  if (StatusCardOnScreen() && !(StatusCardFace() == ShownCard_)) StatusCard->Invalidate();
  ScheduleTick();
}

std::string TMainForm::FormatClock(int32_t Seconds) {
  if (Seconds < 0) Seconds = 0;
  char buf[32];
  if (Seconds < 3600)
    std::snprintf(buf, sizeof buf, "%.2d:%.2d", int(Seconds / 60), int(Seconds % 60));
  else
    std::snprintf(buf, sizeof buf, "%d:%.2d:%.2d", int(Seconds / 3600),
                  int((Seconds % 3600) / 60), int(Seconds % 60));
  return buf;
}

std::string TMainForm::MinutesUnit() const { return Tr(SecondsPerMinute_ == 1 ? sSec : sMin); }
