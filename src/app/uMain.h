// The settings window, TMainForm: it owns the scheduler's state, every settings control, the
// tray icon and its menu, and the break windows of a running break. The settings live only
// in the controls; the scheduler reads them there whenever it needs a value.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "break/uBreak.h"
#include "draw/uWidgets.h"
#include "ui/Controls.h"
#include "ui/DateTime.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

enum TTimerState : int32_t { tsWorking = 0, tsPaused = 1, tsOnBreak = 2 };

class TMainForm : public ui::TForm {
 public:
  explicit TMainForm(ui::TComponent* AOwner);
  ~TMainForm() override;

  // --- scheduler state (times are date-times in days; lengths in seconds) ---
  TTimerState State = tsWorking;
  ui::TDateTime WorkEnd = 0;
  int32_t PausedLeft = 0;
  ui::TDateTime BreakEnd = 0;
  int32_t BreakTotal = 0;
  bool WarnShown = false;
  ui::TDateTime LastTick = 0;
  std::vector<TBreakForm*> BreakForms;  // not owned here: owned as components by this window
  int32_t SecondsPerMinute = 60;

  // --- lifecycle ---
  ui::TTimer* Ticker = nullptr;  // owned (component)
  bool Quitting = false;
  bool TrayTipShown = false;
  bool NoTrayNoticeShown = false;  // this run said once that there is no notification area
  bool Loading = false;
  bool RtlLayout = false;

  // --- controls, in creation order; all owned as components ---
  ui::TPaintBox* StatusCard = nullptr;
  ui::TLabel* ScheduleHeading = nullptr;
  ui::TLabel* FocusLabel = nullptr;
  ui::TLabel* BreakLabel = nullptr;
  ui::TLabel* HeadsUpLabel = nullptr;
  TStepper* FocusStepper = nullptr;
  TStepper* BreakStepper = nullptr;
  TStepper* HeadsUpStepper = nullptr;
  ui::TShape* Divider = nullptr;
  ui::TLabel* OptionsHeading = nullptr;
  TToggle* AllowSkipToggle = nullptr;
  TToggle* SoundToggle = nullptr;
  TToggle* AutostartToggle = nullptr;
  TToggle* MinToTrayToggle = nullptr;
  ui::TLabel* LanguageLabel = nullptr;
  TSegmented* LanguageSelector = nullptr;
  TFlatButton* PauseButton = nullptr;
  TFlatButton* BreakNowButton = nullptr;
  TFlatButton* RestartButton = nullptr;
  TFlatButton* QuitButton = nullptr;
  ui::TLabel* BylineLabel = nullptr;

  // --- tray; the icon and menu owned by this window, the items by TrayMenu ---
  ui::TTrayIcon* TrayIcon = nullptr;
  ui::TPopupMenu* TrayMenu = nullptr;
  ui::TMenuItem* ShowItem = nullptr;
  ui::TMenuItem* PauseItem = nullptr;
  ui::TMenuItem* BreakNowItem = nullptr;
  ui::TMenuItem* RestartItem = nullptr;
  ui::TMenuItem* SiteItem = nullptr;
  ui::TMenuItem* QuitItem = nullptr;

  // --- scheduler (uMain_Scheduler.cpp) ---
  int32_t SecondsLeft() const;  // never negative
  int32_t WorkSeconds() const;
  int32_t BreakSeconds() const;
  void StartWork();
  void StartBreak();
  void EndBreak();
  void TogglePause();
  void Tick(ui::TObject* Sender);
  void RefreshStatus();
  void BreakSkipped(ui::TObject* Sender);
  void PauseClick(ui::TObject* Sender);
  void BreakNowClick(ui::TObject* Sender);
  void RestartClick(ui::TObject* Sender);
  static std::string FormatClock(int32_t Seconds);
  std::string MinutesUnit() const;

  // --- lifecycle (uMain.cpp) ---
  void MainCloseQuery(ui::TObject* Sender, bool& CanClose);
  void AppMinimized(ui::TObject* Sender);
  void HideToTray();
  void ShowMainWindow();
  void ShowClick(ui::TObject* Sender);
  void QuitClick(ui::TObject* Sender);

  // --- layout and texts (uMain_Layout.cpp); lengths are 96-dpi design pixels ---
  int Scale(int v) const;
  ui::TLabel* MakeLabel(ui::TColor Color, int SizePt, bool Bold);
  TStepper* MakeStepper(int32_t Min, int32_t Max, int32_t Step);
  TToggle* MakeToggle();
  TFlatButton* MakeButton(TFlatButtonStyle Style, ui::TNotifyEvent OnClick);
  void PlaceControl(ui::TControl* Control, int X, int Y, int W, int H);
  void PlaceLabel(ui::TLabel* Label, int X, int Y, int W, int H);
  void BuildControls();
  void LayoutControls();
  void ApplyLanguage();
  void OpenMakerSite(ui::TObject* Sender);
  void BylineEnter(ui::TObject* Sender);
  void BylineLeave(ui::TObject* Sender);

  // --- status card (uMain_StatusCard.cpp) ---
  void PaintStatusCard(ui::TObject* Sender);

  // --- tray and icon (uMain_Tray.cpp, uMain_Icon.cpp) ---
  void BuildTray();
  void BuildAppIcon();

  // --- settings file and start with the system (uMain_Settings.cpp) ---
  std::string SettingsFilePath() const;
  void LoadSettings();
  void SaveSettings();
  void SettingChanged(ui::TObject* Sender);
  void LanguageChanged(ui::TObject* Sender);
  void AutostartChanged(ui::TObject* Sender);

 private:
  std::mt19937 Rng;  // seeded once from the tick count in the constructor
};

// The one settings window, once the program has made it its main form.
extern TMainForm* MainForm;
