// The work / pause / break cycle: deadlines as UTC date-times, the 250 ms tick with its
// sleep and clock-jump rule, the once-per-period heads-up, the working day's rules (holds,
// time away, postponing, timed pauses, break windows that follow the monitors) and the
// status every state change shows.
#include <cmath>
#include <cstdio>

#include "app/uMain.h"
#include "lang/uLang.h"
#include "system/uKeyboardGuard.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

namespace {
// Seconds from now until a deadline (UTC), rounded halves to even, never negative.
int32_t SecondsUntil(ui::TDateTime deadline) {
  int64_t s = ui::RoundHalfEven(ui::DaysToSeconds(deadline - ui::UtcNow()));
  return s < 0 ? 0 : int32_t(s);
}

// A UTC date-time at the local offset of now.
ui::TDateTime LocalOf(ui::TDateTime utc) { return utc + (ui::Now() - ui::UtcNow()); }

}  // namespace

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
  WorkEnd_ = ui::UtcNow() + ui::SecondsToDays(WorkSeconds());
  WarnShown_ = false;
  Held_ = hrNone;
  PostponesUsed_ = 0;
  TimedPause_ = {};
  RefreshStatus();
}

void TMainForm::FocusTimeChanged() {
  if (State_ == tsWorking) {
    StartWork();
  } else if (State_ == tsPaused) {
    // The pause now holds a whole new period, and a new period gets its own heads-up (and
    // its own postpones); a timed pause goes on until its end.
    PausedLeft_ = WorkSeconds();
    WarnShown_ = false;
    PostponesUsed_ = 0;
  }
}

TBreakForm* TMainForm::MakeBreakForm(const ui::TMonitor& Monitor) {
  auto* f = new TBreakForm(this, Monitor, Monitor.Primary);
  f->AllowSkip = BreakAllowSkip_;
  f->OnSkip = [this](ui::TObject* s) { BreakSkipped(s); };
  f->StartCountdown(BreakTotal_, LocalOf(BreakEnd_));
  f->Show();
  return f;
}

void TMainForm::StartBreak() {
  if (State_ == tsOnBreak) return;
  State_ = tsOnBreak;
  Held_ = hrNone;
  TimedPause_ = {};
  BreakTotal_ = BreakSeconds();
  BreakEnd_ = ui::UtcNow() + ui::SecondsToDays(BreakTotal_);
  BreakAllowSkip_ = Settings_.AllowSkip;
  TipSeed = std::uniform_int_distribution<int32_t>(0, 999)(Rng_);
  if (Settings_.Sound) ui::MessageBeep();
  BreakMonitors_ = ui::Screen->Monitors();
  BreakForms_.assign(BreakMonitors_.size(), nullptr);
  TBreakForm* focus = nullptr;
  for (size_t i = 0; i < BreakMonitors_.size(); ++i) {
    TBreakForm* f = MakeBreakForm(BreakMonitors_[i]);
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
  BreakMonitors_.clear();
  if (Settings_.Sound) ui::MessageBeep();
  StartWork();
}

void TMainForm::TogglePause() {
  if (State_ == tsWorking) {
    PausedLeft_ = SecondsLeft();
    State_ = tsPaused;
    Held_ = hrNone;
    TimedPause_ = {};
  } else if (State_ == tsPaused) {
    WorkEnd_ = ui::UtcNow() + ui::SecondsToDays(PausedLeft_);
    State_ = tsWorking;
    TimedPause_ = {};
  }
  RefreshStatus();
}

void TMainForm::PauseUntil(const TTimedPause& Pause) {
  if (State_ == tsOnBreak) return;
  if (State_ == tsWorking) {
    PausedLeft_ = SecondsLeft();
    State_ = tsPaused;
    Held_ = hrNone;
  }
  TimedPause_ = Pause;
  RefreshStatus();
}

bool TMainForm::CanPostpone() const { return ::CanPostpone(State_ == tsWorking, PostponesUsed_); }

void TMainForm::Postpone() {
  if (!CanPostpone()) return;
  WorkEnd_ = PostponedDeadline(WorkEnd_, ui::UtcNow());
  ++PostponesUsed_;
  WarnShown_ = false;  // the heads-up comes again before the new deadline
  Held_ = hrNone;
  RefreshStatus();
}

std::string TMainForm::PauseEndText() const {
  if (!TimedPause_.Active) return {};
  return ui::FormatTimeOfDay(TimedPauseEndLocal(TimedPause_, ui::Now(), ui::UtcNow()));
}

void TMainForm::BreakSkipped(ui::TObject*) {
  if (State_ == tsOnBreak) EndBreak();
}

void TMainForm::PauseClick(ui::TObject*) { TogglePause(); }
void TMainForm::BreakNowClick(ui::TObject*) { StartBreak(); }
void TMainForm::RestartClick(ui::TObject*) {
  if (State_ != tsOnBreak) StartWork();
}
void TMainForm::PostponeClick(ui::TObject*) { Postpone(); }
void TMainForm::PauseHourClick(ui::TObject*) {
  PauseUntil(PauseForSeconds(ui::UtcNow(), kPauseHourSeconds));
}
void TMainForm::PauseMorningClick(ui::TObject*) { PauseUntil(PauseUntilMorning(ui::Now())); }

void TMainForm::HoldOptionClick(ui::TObject*) {
  Settings_.HoldWhenBusy = !Settings_.HoldWhenBusy;
  RefreshStatus();
  SaveSettings();
}

void TMainForm::AwayOptionClick(ui::TObject*) {
  Settings_.CountTimeAway = !Settings_.CountTimeAway;
  // Time away counts from the moment the option is on, not from before.
  PresenceTick_ = ui::GetTickCount64();
  LastAwayMs_ = 0;
  RefreshStatus();
  SaveSettings();
}

void TMainForm::InstanceRequest(ui::TObject* Sender) { ShowClick(Sender); }

void TMainForm::ShiftBreakEnd(double Seconds) {
  BreakEnd_ += ui::SecondsToDays(Seconds);
  // Whatever moved the clock, a break never has more left than its own length.
  if (ui::DaysToSeconds(BreakEnd_ - ui::UtcNow()) > double(BreakTotal_))
    BreakEnd_ = ui::UtcNow() + ui::SecondsToDays(BreakTotal_);
}

TContextReading TMainForm::ReadContext() const {
  TContextReading r;
  r.CaptureInUse = ui::CaptureDeviceInUse();
  r.Notification = ui::UserNotificationState();
  r.ForegroundFullScreen = ui::ForegroundCoversMonitor();
  return r;
}

THoldReason TMainForm::HoldCondition() const {
  return Settings_.HoldWhenBusy ? HoldReasonOf(ReadContext()) : hrNone;
}

void TMainForm::ShowHeadsUp(int32_t Seconds) {
  std::string text = FormatText(Tr(sWarnText), {Seconds});
  if (CanPostpone()) {
    text.push_back(' ');
    text.append(Tr(sWarnPostpone));
  }
  WarnShown_ = true;
  TrayIcon->BalloonTitle = Tr(sWarnTitle);
  TrayIcon->BalloonHint = text;
  TrayIcon->BalloonTimeout = 8000;
  TrayIcon->ShowBalloonHint();
}

void TMainForm::Tick(ui::TObject*) {
  // Deadlines and the gap are UTC: a daylight-saving change is no gap at all, while a sleep
  // or a change of the system's clock is one.
  const ui::TDateTime now = ui::UtcNow();
  const double gap = ui::DaysToSeconds(now - LastTick_);
  const uint64_t ticks = ui::GetTickCount64();
  const double elapsed = double(ticks - LastTickCount_) / 1000.0;  // the monotonic clock
  LastTick_ = now;
  LastTickCount_ = ticks;
  // A long gap is time away from the computer (sleep, or the clock moved on): it counts as
  // a break already taken.
  if (GapCountsAsBreak(gap, BreakSeconds())) {
    if (State_ == tsWorking) {
      StartWork();
    } else if (State_ == tsOnBreak) {
      EndBreak();
      return;
    }
  }
  if (State_ == tsPaused && TimedPauseDue(TimedPause_, ui::Now(), now)) TogglePause();
  if (State_ == tsWorking)
    WorkTick(gap, ticks);
  else if (State_ == tsOnBreak)
    BreakTick(gap, elapsed);
  RefreshStatus();
}

void TMainForm::WorkTick(double Gap, uint64_t Ticks) {
  // Time away: the countdown stands still while the user is gone; coming back from an
  // absence as long as a break starts a full period, as after a sleep.
  bool away = false;
  if (Settings_.CountTimeAway) {
    const uint64_t idle = ui::InputIdleMilliseconds();
    // Someone in a call or in front of a full-screen program is there, input or not.
    if (double(idle) / 1000.0 >= kAwayFreezeSeconds && HoldCondition() != hrNone)
      PresenceTick_ = Ticks;
    const uint64_t awayMs = AwayMilliseconds(idle, Ticks, PresenceTick_);
    const bool cameBack = CameBackFromBreak(LastAwayMs_, awayMs, BreakSeconds());
    LastAwayMs_ = awayMs;
    if (cameBack) StartWork();
    away = IsAway(double(awayMs) / 1000.0);
    // A tick's worth of the countdown given back; a long gap was the sleep rule's, a
    // negative one a clock set back, which leaves the deadline where it is.
    if (away && Gap > 0 && Gap <= 120) WorkEnd_ += ui::SecondsToDays(Gap);
  }

  const int32_t left = SecondsLeft();
  const int32_t headsUp = Settings_.WarnSeconds;
  // The hold conditions are read only when a rule needs them: in the heads-up's window and
  // once the break is due. While one is there the notice waits: the screen would not be
  // covered then, and the end of the hold brings a notice of its own.
  if (HeadsUpDue(WarnShown_, headsUp, left, away) && HoldCondition() == hrNone) ShowHeadsUp(left);
  if (left != 0) return;
  const THoldReason reason = away ? hrNone : HoldCondition();
  switch (DueBreakAction(away, reason, Held_ != hrNone)) {
    case daWait: break;
    case daHold: Held_ = reason; break;
    case daGrace: {
      Held_ = hrNone;
      const int32_t grace = HoldGraceSeconds(headsUp);
      WorkEnd_ = ui::UtcNow() + ui::SecondsToDays(grace);
      ShowHeadsUp(grace);
      break;
    }
    case daStartBreak: StartBreak(); break;
  }
}

void TMainForm::BreakTick(double Gap, double Elapsed) {
  // A clock set back during a break moves the end back by the same jump, measured against
  // the monotonic tick count: the break keeps what it had left instead of holding the
  // screens for the jump or starting over.
  if (Gap < 0) ShiftBreakEnd(Gap - Elapsed);
  else if (ui::DaysToSeconds(BreakEnd_ - ui::UtcNow()) > double(BreakTotal_)) ShiftBreakEnd(0);
  FollowMonitors();
  SyncBreakWindows();
  const int32_t left = SecondsLeft();
  bool anyActive = false;
  for (TBreakForm* f : BreakForms_) anyActive = anyActive || f->Active();
  if (!anyActive && !BreakForms_.empty()) FocusBreakWindow();
  // The guard is re-asserted on every tick (it is installed only once).
  if (!BreakForms_.empty()) InstallKeyboardGuard();
  if (left == 0) EndBreak();
}

void TMainForm::FocusBreakWindow() {
  // The primary monitor's window keeps the focus; with no monitor flagged primary, the
  // first window stands in for it, as it did when the break started.
  bool anyPrimary = false;
  for (TBreakForm* f : BreakForms_) anyPrimary = anyPrimary || f->IsPrimary;
  for (size_t i = 0; i < BreakForms_.size(); ++i)
    if (anyPrimary ? BreakForms_[i]->IsPrimary : i == 0) BreakForms_[i]->ShowOnTop();
}

void TMainForm::FollowMonitors() {
  const std::vector<ui::TMonitor> monitors = ui::Screen->Monitors();
  if (SameMonitors(monitors, BreakMonitors_)) return;
  const TBreakWindowPlan plan = PlanBreakWindows(BreakMonitors_, monitors);
  std::vector<TBreakForm*> forms(monitors.size(), nullptr);
  for (size_t i = 0; i < monitors.size(); ++i) {
    if (plan.Source[i] < 0) {
      forms[i] = MakeBreakForm(monitors[i]);
      continue;
    }
    TBreakForm* f = BreakForms_[size_t(plan.Source[i])];
    f->SetBoundsRect(monitors[i].BoundsRect);  // re-fitted: resized, moved or re-scaled
    f->IsPrimary = monitors[i].Primary;
    f->Invalidate();
    forms[i] = f;
  }
  for (int j : plan.Close) {
    TBreakForm* f = BreakForms_[size_t(j)];
    f->ForceClose = true;
    f->Hide();
    f->Release();
  }
  BreakForms_ = std::move(forms);
  BreakMonitors_ = monitors;
  // A new window took the activation, or the focus window went: the primary's gets it.
  if (!BreakForms_.empty()) FocusBreakWindow();
}

void TMainForm::SyncBreakWindows() {
  const ui::TDateTime end = LocalOf(BreakEnd_);
  for (TBreakForm* f : BreakForms_)
    if (std::fabs(ui::DaysToSeconds(f->EndTime - end)) > 0.5 || f->TotalSeconds != BreakTotal_)
      f->StartCountdown(BreakTotal_, end);
}

void TMainForm::RefreshStatus() {
  const int32_t left = SecondsLeft();
  switch (State_) {
    case tsWorking:
      TrayIcon->SetHint(Held_ != hrNone ? Tr(HoldTrayText(Held_))
                                        : FormatText(Tr(sTrayNext), {FormatClock(left)}));
      break;
    case tsPaused:
      TrayIcon->SetHint(TimedPause_.Active ? FormatText(Tr(sTrayPausedUntil), {PauseEndText()})
                                           : Tr(sTrayPaused));
      break;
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
  PauseHourItem->Enabled = commands;
  PauseMorningItem->Enabled = commands;
  PostponeItem->Enabled = CanPostpone();
  HoldItem->Checked = Settings_.HoldWhenBusy;
  AwayItem->Checked = Settings_.CountTimeAway;
  if (AnnouncedState_ != State_) {
    AnnouncedState_ = State_;
    StatusCard->NotifyAccessible(ui::aeNameChange);
  }
  // A hidden or minimized window has nothing on screen to bring up to date; showing it
  // paints it whole.
  if (Visible() && WindowState() != ui::wsMinimized) StatusCard->Invalidate();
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
