// What the window and the tray show of the cycle: the tray hint, the Pause/Resume texts, the
// commands' enabled states and the status card, all read from the record after a change.
#include <cstdio>

#include "app/uMain.h"
#include "lang/uLang.h"
#include "ui/Services.h"

void TMainForm::RefreshStatus() {
  const int32_t left = SecondsLeft();
  const TTimerState state = Cycle_.State;
  const THoldReason held = Cycle_.Held.Reason;
  switch (state) {
    case tsWorking:
      if (Cycle_.OffHours())
        TrayIcon->SetHint(OffHoursText(sTrayOffHours));
      else if (CountdownWaitsAway())
        TrayIcon->SetHint(FormatText(Tr(sTrayAway), {FormatClock(left)}));
      else if (held != hrNone)
        TrayIcon->SetHint(HoldTrayLine(Cycle_.Held));
      else
        TrayIcon->SetHint(FormatText(Tr(CycleNextBreakIsLong(Cycle_, CycleSettings()) ? sTrayNextLong : sTrayNext),
                                     {FormatClock(left)}));
      break;
    case tsPaused:
      TrayIcon->SetHint(Cycle_.TimedPause.Active ? FormatText(Tr(sTrayPausedUntil), {PauseEndText()})
                                                 : Tr(sTrayPaused));
      break;
    default: TrayIcon->SetHint(Tr(sTrayOnBreak)); break;
  }
  const std::string pauseText = Tr(state == tsPaused ? sResume : sPause);
  if (PauseButton->Caption() != pauseText) PauseButton->SetCaption(pauseText);
  PauseItem->Caption = pauseText;
  const bool commands = state != tsOnBreak;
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
  if (AnnouncedState_ != state) {
    AnnouncedState_ = state;
    StatusCard->NotifyAccessible(ui::aeNameChange);
  }
  // Only a card on screen that would look different is repainted; a hidden, minimized or
  // covered window is painted whole when it shows again.
  if (StatusCardOnScreen() && !(StatusCardFace() == ShownCard_)) StatusCard->Invalidate();
  ScheduleTick();
}

bool TMainForm::CountdownWaitsAway() const {
  return Cycle_.State == tsWorking && Cycle_.Away && Settings_.CountTimeAway;
}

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
