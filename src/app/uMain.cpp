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
  if (HasSwitch(args, "demo")) SecondsPerMinute = 1;
  Rng.seed(static_cast<std::mt19937::result_type>(ui::GetTickCount64()));
  BuildControls();
  BuildTray();
  BuildAppIcon();
  LoadSettings();
  ApplyLanguage();
  LastTick = ui::Now();
  StartWork();
  ui::Application->OnMinimize = [this](ui::TObject* s) { AppMinimized(s); };
  if (HasSwitch(args, "minimized")) {
    if (MinToTrayToggle->Checked() && TrayIcon->HostPresent())
      ui::Application->ShowMainForm = false;
    else
      SetWindowState(ui::wsMinimized);
  }
  // Last, so that the first tick finds everything it reads in place.
  Ticker = new ui::TTimer(this);
  Ticker->SetInterval(250);
  Ticker->OnTimer = [this](ui::TObject* s) { Tick(s); };
  Ticker->SetEnabled(true);
}

TMainForm::~TMainForm() {
  RemoveKeyboardGuard();
  for (TBreakForm* f : BreakForms) f->ForceClose = true;
  if (ui::Application && ui::Application->OnMinimize) ui::Application->OnMinimize = nullptr;
  // Owned components go while this object is still whole, so no handler of theirs can
  // reach a half-destroyed window.
  DestroyComponents();
  BreakForms.clear();
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::HideToTray() {
  if (!TrayIcon->HostPresent()) {
    // Hidden, the window could never be brought back: it stays on the task bar instead,
    // and the first time in a run the user is told why.
    if (WindowState() != ui::wsMinimized) SetWindowState(ui::wsMinimized);
    if (!NoTrayNoticeShown) {
      NoTrayNoticeShown = true;
      TrayIcon->BalloonTitle = Tr(sAppTitle);
      TrayIcon->BalloonHint = Tr(sNoTray);
      TrayIcon->BalloonTimeout = 8000;
      TrayIcon->ShowBalloonHint();
    }
    return;
  }
  Hide();
  if (!TrayTipShown) {
    TrayTipShown = true;
    SaveSettings();
    TrayIcon->BalloonTitle = Tr(sAppTitle);
    TrayIcon->BalloonHint = Tr(sStillRunning);
    TrayIcon->BalloonTimeout = 5000;
    TrayIcon->ShowBalloonHint();
  }
}

void TMainForm::AppMinimized(ui::TObject*) {
  if (MinToTrayToggle->Checked() && !Quitting) HideToTray();
}

void TMainForm::MainCloseQuery(ui::TObject*, bool& CanClose) {
  if (Quitting) return;
  CanClose = false;
  if (MinToTrayToggle->Checked())
    HideToTray();
  else
    ui::Application->Minimize();
}

void TMainForm::ShowMainWindow() {
  Show();
  SetWindowState(ui::wsNormal);
  ui::Application->Restore();
  BringToFront();
}

void TMainForm::ShowClick(ui::TObject*) {
  if (State != tsOnBreak) ShowMainWindow();
}

void TMainForm::QuitClick(ui::TObject*) {
  if (State == tsOnBreak) return;
  Quitting = true;
  SaveSettings();
  Close();
}
