// The work / pause / break cycle: deadlines as date-times, the 250 ms tick with its sleep and
// clock-jump rule, the once-per-period heads-up, and the status every state change shows.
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
  const double gap = ui::DaysToSeconds(ui::Now() - LastTick_);
  const uint64_t ticks = ui::GetTickCount64();
  const double elapsed = double(ticks - LastTickCount_) / 1000.0;  // the monotonic clock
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
    if (gap < 0) ShiftBreakEnd(gap - elapsed);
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
  RefreshStatus();
}

void TMainForm::RefreshStatus() {
  const int32_t left = SecondsLeft();
  switch (State_) {
    case tsWorking: TrayIcon->SetHint(FormatText(Tr(sTrayNext), {FormatClock(left)})); break;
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
