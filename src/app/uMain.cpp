// TMainForm's construction in its fixed order, its destruction, and the window's life:
// hiding into the tray, coming back, and Quit, the only way the program ends.
#include "app/uMain.h"

#include "app/uSwitches.h"
#include "lang/uLang.h"
#include "system/uKeyboardGuard.h"
#include "ui/Services.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(ui::TComponent* AOwner) : ui::TForm(AOwner) {
  const std::vector<std::string> args = ui::CommandLineArgs();
  if (HasSwitch(args, "demo")) SecondsPerMinute_ = 1;
  Rng_.seed(static_cast<std::mt19937::result_type>(ui::GetTickCount64()));
  BuildControls();
  BuildTray();
  BuildAppIcon();
  LoadSettings();
  ApplyLanguage();
  // The journal hears the cycle from its first work period on.
  History_.Start(Settings_.KeepHistory, HistoryFilePath(), HistoryNow());
  AddCycleListener([this](const TDecision& D, const TCycle& C) { HistoryHeard(D, C); });
  Apply(CycleBegin(CycleInput()));  // presence counts from now: someone started the program
  ui::Application->OnMinimize = [this](ui::TObject* S) { AppMinimized(S); };
  ui::Application->OnInstanceRequest = [this](ui::TObject* S) { InstanceRequest(S); };
  if (HasSwitch(args, "minimized")) {
    if (Settings_.MinimizeToTray && TrayIcon->HostPresent())
      ui::Application->ShowMainForm = false;
    else
      SetWindowState(ui::wsMinimized);
  }
  OnKeyDown = [this](ui::TObject* S, ui::TKey& K, ui::TShiftState Sh) { MainKeyDown(S, K, Sh); };
  OnSystemMenuCommand = [this](ui::TObject* S) { RhythmClick(S); };
  ui::Application->OnTimeChange = [this](ui::TObject* S) { TimeChanged(S); };
  // A break's windows follow the monitors at the next beat.
  ui::Application->OnMonitorsChange = [this](ui::TObject*) { TickSoon(); };
  TrayIcon->OnMouseMove = [this](ui::TObject* S) { TrayHovered(S); };
  // Last, so that the first tick finds everything it reads in place. Its beats fall every
  // 250 ms from here on; it takes those that can change something (ScheduleTick).
  Ticker = new ui::TTimer(this);
  Ticker->SetInterval(kTickMs);
  TickBase_ = ui::GetTickCount64() + kTickMs;
  Ticker->OnTimer = [this](ui::TObject* S) { Tick(S); };
  Ticker->SetEnabled(true);
}

TMainForm::~TMainForm() {
  // The program's end, however it comes (Quit, the session's end), closes the journal's day.
  try {
    History_.Stop(Cycle_, HistoryNow());
  } catch (...) {
    // a destructor goes on: the journal's last row is lost, nothing else
  }
  RemoveKeyboardGuard();
  for (TBreakForm* f : BreakForms_) f->ForceClose = true;
  for (TBreakForm* f : EyeForms_) f->ForceClose = true;
  if (ui::Application && ui::Application->OnMinimize) ui::Application->OnMinimize = nullptr;
  if (ui::Application && ui::Application->OnTimeChange) ui::Application->OnTimeChange = nullptr;
  if (ui::Application && ui::Application->OnMonitorsChange)
    ui::Application->OnMonitorsChange = nullptr;
  if (ui::Application && ui::Application->OnInstanceRequest)
    ui::Application->OnInstanceRequest = nullptr;
  // Owned components go while this object is still whole, so no handler of theirs can
  // reach a half-destroyed window.
  DestroyComponents();
  BreakForms_.clear();
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::HideToTray() {
  if (!TrayIcon->HostPresent()) {
    // Hidden, the window could never be brought back: it stays on the task bar instead,
    // and the first time in a run the user is told why.
    if (WindowState() != ui::wsMinimized) SetWindowState(ui::wsMinimized);
    if (!NoTrayNoticeShown_) {
      NoTrayNoticeShown_ = true;
      TrayIcon->BalloonTitle = Tr(sAppTitle);
      TrayIcon->BalloonHint = Tr(sNoTray);
      TrayIcon->BalloonTimeout = 8000;
      TrayIcon->ShowBalloonHint();
    }
    return;
  }
  Hide();
  if (!Settings_.TrayTipShown) {
    Settings_.TrayTipShown = true;
    // Shown whether or not the save below succeeds: a failed save must not cost the user
    // the tip; it is then shown again in a later run.
    TrayIcon->BalloonTitle = Tr(sAppTitle);
    TrayIcon->BalloonHint = Tr(sStillRunning);
    TrayIcon->BalloonTimeout = 5000;
    TrayIcon->ShowBalloonHint();
    SaveSettings();
  }
}

void TMainForm::AppMinimized(ui::TObject*) {
  if (Settings_.MinimizeToTray && !Quitting_) HideToTray();
}

void TMainForm::MainCloseQuery(ui::TObject*, bool& CanClose) {
  if (Quitting_) return;
  CanClose = false;
  if (Settings_.MinimizeToTray)
    HideToTray();
  else
    ui::Application->Minimize();
}

void TMainForm::ShowMainWindow() {
  Show();
  SetWindowState(ui::wsNormal);
  ui::Application->Restore();
  BringToFront();
  ScheduleTick();  // the card is on screen again: its clock follows the time
}

void TMainForm::ShowClick(ui::TObject*) {
  if (Cycle_.State != tsOnBreak) ShowMainWindow();
}

void TMainForm::ShowRhythmWindow() {
  if (!RhythmForm_) RhythmForm_ = new TRhythmForm(*this);
  RhythmForm_->ShowInFront();
}

void TMainForm::RhythmClick(ui::TObject*) {
  if (Cycle_.State != tsOnBreak) ShowRhythmWindow();
}

void TMainForm::MainKeyDown(ui::TObject*, ui::TKey& Key, ui::TShiftState Shift) {
  // Ctrl+comma: the conventional key for a program's further settings.
  if (Key == ui::kKeyComma && (Shift & ui::ssCtrl) && !(Shift & ui::ssAlt)) {
    Key = ui::kKeyNone;
    RhythmClick(this);
  }
}

void TMainForm::QuitClick(ui::TObject*) {
  if (Cycle_.State == tsOnBreak) return;
  // After a Quit whose save failed (and was reported), the next Quit ends without trying
  // again: every change was saved when it was made, or its failure reported then.
  if (!QuitSaveFailed_ && !SaveSettings()) {
    QuitSaveFailed_ = true;  // nothing else changes: the program stays as it was
    return;
  }
  Quitting_ = true;
  History_.Stop(Cycle_, HistoryNow());
  Close();
}
