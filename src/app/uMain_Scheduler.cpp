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
  switch (State) {
    case tsPaused: return PausedLeft;
    case tsWorking: return SecondsUntil(WorkEnd);
    default: return SecondsUntil(BreakEnd);
  }
}

int32_t TMainForm::WorkSeconds() const { return FocusStepper->Value() * SecondsPerMinute; }
int32_t TMainForm::BreakSeconds() const { return BreakStepper->Value() * SecondsPerMinute; }

void TMainForm::StartWork() {
  State = tsWorking;
  WorkEnd = ui::Now() + ui::SecondsToDays(WorkSeconds());
  WarnShown = false;
  RefreshStatus();
}

void TMainForm::StartBreak() {
  if (State == tsOnBreak) return;
  State = tsOnBreak;
  BreakTotal = BreakSeconds();
  BreakEnd = ui::Now() + ui::SecondsToDays(BreakTotal);
  TipSeed = std::uniform_int_distribution<int32_t>(0, 999)(Rng);
  if (SoundToggle->Checked()) ui::MessageBeep();
  const std::vector<ui::TMonitor> monitors = ui::Screen->Monitors();
  BreakForms.assign(monitors.size(), nullptr);
  TBreakForm* focus = nullptr;
  for (size_t i = 0; i < monitors.size(); ++i) {
    auto* f = new TBreakForm(this, monitors[i], monitors[i].Primary);
    f->AllowSkip = AllowSkipToggle->Checked();
    f->OnSkip = [this](ui::TObject* s) { BreakSkipped(s); };
    f->StartCountdown(BreakTotal, BreakEnd);
    f->Show();
    BreakForms[i] = f;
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
  for (TBreakForm* f : BreakForms) {
    f->ForceClose = true;
    f->Hide();
    f->Release();  // a skip arrives from inside this window's own key handler
  }
  BreakForms.clear();
  if (SoundToggle->Checked()) ui::MessageBeep();
  StartWork();
}

void TMainForm::TogglePause() {
  if (State == tsWorking) {
    PausedLeft = SecondsLeft();
    State = tsPaused;
  } else if (State == tsPaused) {
    WorkEnd = ui::Now() + ui::SecondsToDays(PausedLeft);
    State = tsWorking;
  }
  RefreshStatus();
}

void TMainForm::BreakSkipped(ui::TObject*) {
  if (State == tsOnBreak) EndBreak();
}

void TMainForm::PauseClick(ui::TObject*) { TogglePause(); }
void TMainForm::BreakNowClick(ui::TObject*) { StartBreak(); }
void TMainForm::RestartClick(ui::TObject*) {
  if (State != tsOnBreak) StartWork();
}

void TMainForm::Tick(ui::TObject*) {
  const double gap = ui::DaysToSeconds(ui::Now() - LastTick);
  LastTick = ui::Now();
  // A long gap is time away from the computer (sleep, or the clock moved on): it counts as
  // a break already taken.
  if (gap > 120 && gap >= double(BreakSeconds())) {
    if (State == tsWorking) {
      StartWork();
    } else if (State == tsOnBreak) {
      EndBreak();
      return;
    }
  }
  if (State == tsWorking) {
    const int32_t left = SecondsLeft();
    const int32_t headsUp = HeadsUpStepper->Value();
    if (!WarnShown && headsUp > 0 && left > 0 && headsUp >= left) {
      WarnShown = true;
      TrayIcon->BalloonTitle = Tr(sWarnTitle);
      TrayIcon->BalloonHint = FormatText(Tr(sWarnText), {left});
      TrayIcon->BalloonTimeout = 8000;
      TrayIcon->ShowBalloonHint();
    }
    if (left == 0) StartBreak();
  } else if (State == tsOnBreak) {
    // A clock set back during a break would stretch the break by as much (a daylight-saving
    // change could hold every screen for an extra hour, skipping or not): a break never has
    // more left than its own length.
    if (ui::DaysToSeconds(BreakEnd - ui::Now()) > double(BreakTotal)) {
      BreakEnd = ui::Now() + ui::SecondsToDays(BreakTotal);
      for (TBreakForm* f : BreakForms) f->StartCountdown(BreakTotal, BreakEnd);
    }
    const int32_t left = SecondsLeft();
    bool anyActive = false;
    for (TBreakForm* f : BreakForms) anyActive = anyActive || f->Active();
    // The primary monitor's window keeps the focus; with no monitor flagged primary, the
    // first window stands in for it, as it did when the break started.
    bool anyPrimary = false;
    for (TBreakForm* f : BreakForms) anyPrimary = anyPrimary || f->IsPrimary;
    auto isFocus = [&](size_t i) { return anyPrimary ? BreakForms[i]->IsPrimary : i == 0; };
    if (!anyActive && !BreakForms.empty())
      for (size_t i = 0; i < BreakForms.size(); ++i)
        if (isFocus(i)) BreakForms[i]->ShowOnTop();
    for (size_t i = 0; i < BreakForms.size(); ++i)
      if (isFocus(i)) InstallKeyboardGuard();
    if (left == 0) EndBreak();
  }
  RefreshStatus();
}

void TMainForm::RefreshStatus() {
  const int32_t left = SecondsLeft();
  switch (State) {
    case tsWorking: TrayIcon->SetHint(FormatText(Tr(sTrayNext), {FormatClock(left)})); break;
    case tsPaused: TrayIcon->SetHint(Tr(sTrayPaused)); break;
    default: TrayIcon->SetHint(Tr(sTrayOnBreak)); break;
  }
  const std::string pauseText = Tr(State == tsPaused ? sResume : sPause);
  if (PauseButton->Caption() != pauseText) PauseButton->SetCaption(pauseText);
  PauseItem->Caption = pauseText;
  const bool commands = State != tsOnBreak;
  if (PauseButton->Enabled() != commands) PauseButton->SetEnabled(commands);
  if (BreakNowButton->Enabled() != commands) BreakNowButton->SetEnabled(commands);
  PauseItem->Enabled = commands;
  BreakNowItem->Enabled = commands;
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

std::string TMainForm::MinutesUnit() const { return Tr(SecondsPerMinute == 1 ? sSec : sMin); }
