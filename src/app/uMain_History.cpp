// The history of the day on the window: the journal hears every decision of the cycle
// while "Keep a history" is on, a failure to write is told once per run in a notice that
// stops nothing, and the commands to switch it, clear it and open it.
#include "app/uMain.h"
#include "lang/uLang.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

std::string TMainForm::HistoryFilePath() const { return HistoryFilePathFor(SettingsFilePath()); }

THistoryNow TMainForm::HistoryNow() {
  const ui::TDateTime utc = ui::UtcNow();
  const double offset = ui::DaysToSeconds(ui::Now() - utc);
  // The offset to the minute, as zones have them; the clock's readings differ by a hair.
  return {HistorySecondsOf(utc), int32_t(ui::RoundHalfEven(offset / 60.0) * 60),
          ui::DaysToSeconds(utc - 25569.0)};
}

const THistoryDays* TMainForm::HistoryDays() const {
  return History_.Journal() ? &History_.Journal()->Days() : nullptr;
}

void TMainForm::HistoryHeard(const TDecision& Decision, const TCycle& Cycle) {
  History_.Hear(Decision, Cycle, HistoryNow());
  if (!History_.Keeping()) return;
  ReportHistoryFailure();
  if (Decision.Kind == dkStatusChanged && OnHistoryChange) OnHistoryChange();
}

void TMainForm::ReportHistoryFailure() {
  const std::optional<std::string> reason = History_.TakeFailure();
  if (!reason) return;
  // A notice, not a box: a break that is starting or on goes on undisturbed.
  TrayIcon->BalloonTitle = Tr(sAppTitle);
  TrayIcon->BalloonHint = FormatText(Tr(sHistoryWriteFailed), {*reason});
  TrayIcon->BalloonTimeout = 8000;
  TrayIcon->ShowBalloonHint();
}

void TMainForm::SetKeepHistory(bool Keep) {
  if (Keep == Settings_.KeepHistory && Keep == History_.Keeping()) return;
  Settings_.KeepHistory = Keep;
  SaveSettings();
  History_.SetKeeping(Keep, HistoryFilePath(), HistoryNow());
  ReportHistoryFailure();
  if (OnHistoryChange) OnHistoryChange();
}

bool TMainForm::ClearHistory() {
  const bool rtl = IsRightToLeft();
  if (!ui::Application->Confirm(Tr(sClearAsk), Tr(sClearYes), Tr(sCancel), rtl)) return false;
  THistoryJournal journal(HistoryFilePath());
  THistoryJournal* j = History_.Journal() ? History_.Journal() : &journal;
  const bool cleared = j->Clear();
  if (!cleared) ui::Application->ShowError(Tr(sHistoryClearFailed), rtl);
  if (OnHistoryChange) OnHistoryChange();
  return cleared;
}

bool TMainForm::OpenHistoryFile() {
  if (ui::OpenDocument(HistoryFilePath())) return true;
  ui::Application->ShowError(Tr(sHistoryOpenFailed), IsRightToLeft());
  return false;
}
