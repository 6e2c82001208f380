// The work / pause / break cycle: deadlines as UTC date-times, the 250 ms tick with its
// sleep and clock-jump rule, the once-per-period heads-up, the working day's rules (holds,
// time away, postponing, timed pauses, break windows that follow the monitors) and the
// status every state change shows, and when the ticker has to tick next.
#include <algorithm>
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

double SecondsToNextTick(const TTickNeeds& n) {
  // SecondsLeft rounds halves to even: a countdown at Left shows a whole second less once
  // it is below that second less a half.
  auto until = [&](double left) { return std::max(n.Left - left, 0.0); };
  // A rule waiting on a context reading looks again at the next second of the countdown
  // (or a second on, when the countdown is at 0), so what it shows still comes on the second.
  const double poll = n.ShownLeft > 0 ? std::min(until(n.ShownLeft - 0.5), kPollSeconds) : kPollSeconds;
  switch (n.State) {
    case tsPaused:
      // The countdown stands still: only a timed pause's end can come due.
      return n.PauseLeft >= 0 ? std::min(n.PauseLeft, kIdleLookSeconds) : kIdleLookSeconds;
    case tsOnBreak:
      // Until its guard is in place and one of its windows has the focus, every beat.
      if (!n.BreakSettled) return 0;
      return std::min(until(0.5), kBreakLookSeconds);
    default: {
      // The break starts, unless it is due already and waits on the context sources.
      const bool waiting = n.ShownLeft == 0 && (n.Polling || n.EveryBeat);
      double t = waiting ? kIdleLookSeconds : until(0.5);
      if (n.HeadsUp > 0) t = std::min(t, until(n.HeadsUp + 0.5));
      if (n.Watched && n.ShownLeft > 0) t = std::min(t, until(n.ShownLeft - 0.5));
      if (n.Polling) t = std::min(t, poll);
      if (n.AwayIn >= 0) t = std::min(t, n.AwayIn);
      if (n.EveryBeat) t = 0;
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
  WorkingSince_ = ui::GetAwakeTickCount64();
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
  // The focus may have gone to another program: the next beat brings the window back.
  f->OnDeactivate = [this](ui::TObject*) { TickSoon(); };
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
    WorkingSince_ = ui::GetAwakeTickCount64();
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
  LastAwayMs_ = LastIdleMs_ = 0;
  ContextTick_ = PresenceTick_;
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
  const uint64_t awake = ui::GetAwakeTickCount64();
  const double elapsed = double(awake - LastTickCount_) / 1000.0;  // awake time since the last tick
  // The ticker skips the beats that would change nothing, so the gap is taken as the 250 ms
  // beat saw it: how far the clock moved beyond the time the computer was awake, plus one
  // beat.
  const double jump = ui::DaysToSeconds(now - LastTick_) - elapsed;
  const double gap = jump + kTickMs / 1000.0;
  LastTick_ = now;
  LastTickCount_ = awake;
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
    WorkTick(gap, elapsed, ui::GetTickCount64());
  else if (State_ == tsOnBreak)
    BreakTick(gap, jump);
  QuietRefresh_ = true;
  RefreshStatus();
  QuietRefresh_ = false;
}

void TMainForm::WorkTick(double Gap, double Elapsed, uint64_t Ticks) {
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
    LastIdleMs_ = idle;
    ContextTick_ = Ticks;
    if (cameBack) StartWork();
    const double awaySeconds = double(awayMs) / 1000.0;
    away = IsAway(awaySeconds);
    if (away) {
      // The countdown given back for the time away since the last tick, as the 250 ms beat
      // would have given it back beat by beat: the beats of the absence (the one that saw
      // it begin included) and, for the beat that saw the clock jump, the jump. A long gap
      // was the sleep rule's, a negative one a clock set back, which leaves the deadline
      // where it is.
      const double beat = kTickMs / 1000.0;
      const double working = double(ui::GetAwakeTickCount64() - WorkingSince_) / 1000.0;
      double back = std::min({Elapsed, working, awaySeconds - kAwayFreezeSeconds + beat});
      if (Gap > 0 && Gap <= 120) back += Gap - beat;
      if (back > 0) WorkEnd_ += ui::SecondsToDays(back);
    }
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

void TMainForm::BreakTick(double Gap, double Jump) {
  // A clock set back during a break moves the end back by the same jump, measured against
  // the awake tick count: the break keeps what it had left instead of holding the screens
  // for the jump or starting over.
  if (Gap < 0) ShiftBreakEnd(Jump);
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
  if (RhythmLinkShown_ == TrayIcon->HostPresent()) LayoutBylineRow();  // the host came or went
  if (AnnouncedState_ != State_) {
    AnnouncedState_ = State_;
    StatusCard->NotifyAccessible(ui::aeNameChange);
  }
  // Only a card on screen that would look different is repainted; a hidden, minimized or
  // covered window is painted whole when it shows again.
  if (StatusCardOnScreen() && !(StatusCardFace() == ShownCard_)) StatusCard->Invalidate();
  ScheduleTick();
}

TTickNeeds TMainForm::TickNeeds() const {
  TTickNeeds n;
  n.State = State_;
  const ui::TDateTime utc = ui::UtcNow();
  n.Left = ui::DaysToSeconds((State_ == tsOnBreak ? BreakEnd_ : WorkEnd_) - utc);
  n.ShownLeft = SecondsLeft();
  n.HeadsUp = WarnShown_ ? 0 : Settings_.WarnSeconds;
  n.Watched = StatusCardOnScreen() || TrayHintWatched();
  if (State_ == tsOnBreak && HookHandle != 0)
    for (TBreakForm* f : BreakForms_) n.BreakSettled = n.BreakSettled || f->Active();
  if (State_ == tsPaused && TimedPause_.Active)
    n.PauseLeft = std::max(0.0, ui::DaysToSeconds(TimedPause_.Until - (TimedPause_.WallClock ? ui::Now() : utc)));
  if (State_ != tsWorking) return n;
  // The context readings matter only while a rule can come out differently with them: a
  // held break waits for its hold to end, and a heads-up due while a hold condition lasts
  // waits the same way.
  if (Held_ != hrNone) n.EveryBeat = true;
  if (Settings_.HoldWhenBusy && n.HeadsUp > 0 && n.ShownLeft <= n.HeadsUp) n.Polling = true;
  if (Settings_.CountTimeAway) {
    // Without input the time away grows with the clock: the tick that would see it pass
    // the freeze can be known in advance, and input only puts it off. The return of someone
    // away is looked for at every beat (it restarts the countdown, or starts a waiting
    // break, at once), and the presence a full-screen program or a call stands for, once
    // input has stopped that long, every second.
    // (The time away never exceeds the input idle time, which reaches the mark first.)
    const double away = double(LastAwayMs_) / 1000.0, idle = double(LastIdleMs_) / 1000.0;
    const double since = double(ui::GetTickCount64() - ContextTick_) / 1000.0;
    if (IsAway(away))
      n.EveryBeat = true;
    else if (Settings_.HoldWhenBusy && idle >= kAwayFreezeSeconds)
      n.Polling = true;
    else
      n.AwayIn = std::max(kAwayFreezeSeconds - (Settings_.HoldWhenBusy ? idle : away) - since, 0.0);
  }
  return n;
}

void TMainForm::ScheduleTick() {
  if (!Ticker) return;
  const TTickNeeds needs = TickNeeds();
  const double seconds = SecondsToNextTick(needs);
  // A look at the clock between events may come a second late and share its wake-up; a
  // settled break's look each second may come half a second late, with its windows'
  // frames, but not the look that ends the break.
  uint32_t tolerance = 0;
  if (seconds >= kIdleLookSeconds)
    tolerance = 1000;
  else if (needs.State == tsOnBreak && needs.BreakSettled && needs.Left - seconds > 1.5)
    tolerance = 500;
  const uint32_t ms = TickIntervalMs(seconds, ui::GetTickCount64(), TickBase_);
  if (tolerance != Ticker->Tolerance()) {
    // A tolerance applies from a fresh start of the wait.
    Ticker->SetTolerance(tolerance);
    if (ms == Ticker->Interval() && Ticker->Enabled()) {
      Ticker->SetEnabled(false);
      Ticker->SetEnabled(true);
      return;
    }
    Ticker->SetInterval(ms);
    return;
  }
  // At the end of a tick the ticker's next beat is an interval away: a periodic ticker
  // that keeps to the beat within a tick of the system's timers (15.6 ms on Windows) stays
  // as it is, without asking the system; not one that would come early.
  constexpr uint32_t kTimerSlackMs = 16;
  const uint32_t now = Ticker->Interval();
  if (QuietRefresh_ && now >= ms && now - ms <= kTimerSlackMs) return;
  Ticker->SetInterval(ms);
}

void TMainForm::TickSoon() {
  if (!Ticker) return;
  Ticker->SetTolerance(0);  // the next beat, not the next frame
  Ticker->SetInterval(TickIntervalMs(0, ui::GetTickCount64(), TickBase_));
}

void TMainForm::TimeChanged(ui::TObject*) { TickSoon(); }

bool TMainForm::TrayHintWatched() const {
  return (TrayIcon && TrayIcon->HintReadAnyTime()) || ui::GetTickCount64() < TrayWatchedUntil_;
}

void TMainForm::TrayHovered(ui::TObject*) {
  // The shell shows the hint a moment after the pointer arrives and keeps it a few seconds:
  // until then it follows the clock, from this very moment.
  constexpr uint64_t kHintReadMs = 10000;
  TrayWatchedUntil_ = ui::GetTickCount64() + kHintReadMs;
  RefreshStatus();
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

void TMainForm::RhythmChanged(const TSettings&) {
  if (RhythmForm_) RhythmForm_->Refresh();
}
