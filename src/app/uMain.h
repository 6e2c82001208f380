// The settings window, TMainForm: it owns the settings record, the scheduler's state, every
// settings control, the tray icon and its menu, and the break windows of a running break.
// The record is the one copy of the settings: the controls show it and write changes into
// it, and the scheduler, the status card, the tray and the break windows read it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/uCycle.h"
#include "app/uFormParts.h"
#include "app/uHistoryRecorder.h"
#include "app/uRhythmForm.h"
#include "app/uSettings.h"
#include "app/uTickPlan.h"
#include "app/uWorkday.h"
#include "break/uBreak.h"
#include "draw/uWidgets.h"
#include "ui/Controls.h"
#include "ui/DateTime.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

// Everything the status card shows: two equal faces draw the same card.
struct TStatusCardFace {
  int W = 0, H = 0, Ppi = 96;  // the card's size, and the density its lengths are scaled for
  bool Rtl = false;
  std::string Heading, Clock, Summary;
  // The colours it is drawn in: the palette's, or the system's under high contrast.
  ui::TColor Top = 0, Bottom = 0, HeadingColor = 0, ClockColor = 0, SummaryColor = 0;
  ui::TColor TrackColor = 0, FillColor = 0;
  int FillWidth = 0;  // the progress bar's fill in pixels; 0: the track alone
  friend bool operator==(const TStatusCardFace&, const TStatusCardFace&) = default;
};

class TMainForm : public ui::TForm {
 public:
  explicit TMainForm(ui::TComponent* AOwner);
  ~TMainForm() override;

  // --- the window's parts, made once by the constructor; all owned as components (the
  // menu items by TrayMenu) ---
  ui::TTimer* Ticker = nullptr;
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
  TLinkLabel* BylineLabel = nullptr;
  // Shown only on a desktop without a notification area, where the tray menu's way to the
  // rhythm window is missing: a link at the end of the byline's row.
  TLinkLabel* RhythmLink = nullptr;
  ui::TTrayIcon* TrayIcon = nullptr;
  ui::TPopupMenu* TrayMenu = nullptr;
  ui::TMenuItem* ShowItem = nullptr;
  ui::TMenuItem* RhythmItem = nullptr;
  ui::TMenuItem* PauseItem = nullptr;
  ui::TMenuItem* PauseHourItem = nullptr;
  ui::TMenuItem* PauseMorningItem = nullptr;
  ui::TMenuItem* BreakNowItem = nullptr;
  ui::TMenuItem* PostponeItem = nullptr;
  ui::TMenuItem* RestartItem = nullptr;
  ui::TMenuItem* HoldItem = nullptr;   // check item: Settings().HoldWhenBusy
  ui::TMenuItem* AwayItem = nullptr;   // check item: Settings().CountTimeAway
  ui::TMenuItem* SiteItem = nullptr;
  ui::TMenuItem* QuitItem = nullptr;

  // --- settings (uMain_Settings.cpp) ---
  const TSettings& Settings() const { return Settings_; }
  std::string SettingsFilePath() const;
  // Writes the whole file from the record. A failure is reported (in the interface's
  // language) and gives false; nothing is thrown.
  bool SaveSettings();
  void SettingChanged(ui::TObject* Sender);
  // A new settings record from another window (the rhythm window): stored, saved and
  // applied at once, as a change in this window is.
  void ChangeSettings(const TSettings& Next);
  void LanguageChanged(ui::TObject* Sender);
  void AutostartChanged(ui::TObject* Sender);

  // --- the cycle (uMain_Cycle.cpp): the record and its transitions are in uCycle.h; these
  // methods run a transition on the record, apply its decisions (break windows, heads-up,
  // sound, status) and hand each decision to the listeners. Times are date-times in days,
  // lengths seconds; the deadlines (WorkEnd, BreakEnd, the previous tick) are UTC ---
  const TCycle& Cycle() const { return Cycle_; }
  TTimerState State() const { return Cycle_.State; }
  ui::TDateTime WorkEnd() const { return Cycle_.WorkEnd; }
  int32_t PausedLeft() const { return Cycle_.PausedLeft; }
  ui::TDateTime BreakEnd() const { return Cycle_.BreakEnd; }
  int32_t BreakTotal() const { return Cycle_.BreakTotal; }
  bool WarnShown() const { return Cycle_.WarnShown; }
  // The open break windows, in monitor order; owned as components by this window.
  const std::vector<TBreakForm*>& BreakForms() const { return BreakForms_; }
  // An eye break's windows while one is on screen, in monitor order; owned likewise.
  const std::vector<TBreakForm*>& EyeForms() const { return EyeForms_; }
  int32_t SecondsPerMinute() const { return SecondsPerMinute_; }
  int32_t SecondsLeft() const;  // never negative
  int32_t WorkSeconds() const;
  int32_t BreakSeconds() const;
  void StartWork();
  void StartBreak();
  void EndBreak();
  void TogglePause();
  void Tick(ui::TObject* Sender);
  void BreakSkipped(ui::TObject* Sender);
  void PauseClick(ui::TObject* Sender);
  void BreakNowClick(ui::TObject* Sender);
  void RestartClick(ui::TObject* Sender);
  // Called with every decision the cycle takes, once the window has applied it, and the
  // record after the whole transition. A listener only reads: it runs no command.
  using TCycleListener = std::function<void(const TDecision& Decision, const TCycle& Cycle)>;
  void AddCycleListener(TCycleListener Listener);

  // --- the history of the day (uMain_History.cpp) ---
  std::string HistoryFilePath() const;  // history.csv beside the settings file
  const THistoryRecorder& History() const { return History_; }
  // The daily totals, or nothing while the history is not kept.
  const THistoryDays* HistoryDays() const;
  // Switches keeping a history on or off, saved like every setting; on, the journal is read.
  void SetKeepHistory(bool Keep);
  // Asks first (in the interface's language); true when the history was cleared.
  bool ClearHistory();
  // The journal in the desktop's program for its type; a failure is reported.
  bool OpenHistoryFile();
  // Where the history journal is read at this moment: UTC seconds and the local offset.
  static THistoryNow HistoryNow();
  // Called when the history changed (a row, cleared, switched): the history page listens.
  std::function<void()> OnHistoryChange;

  // --- the status the window and the tray show (uMain_Status.cpp) ---
  // Brings the tray hint, the command texts and states and the card up to date with the
  // record, and plans the next tick.
  void RefreshStatus();
  static std::string FormatClock(int32_t Seconds);
  std::string MinutesUnit() const;
  // The countdown stands still because the user is away (time away counts).
  bool CountdownWaitsAway() const;
  // The tray hint is being read: the pointer was on the icon in the last few seconds.
  bool TrayHintWatched() const;
  void TrayHovered(ui::TObject* Sender);

  // --- the tick plan (uMain_TickPlan.cpp; the plan itself is PlanTick, uTickPlan.h) ---
  // When the ticker is to tick next, from the record and what is on screen.
  TTickPlan TickPlan() const;
  // Sets the ticker to the plan: RefreshStatus calls it after every change, the card's
  // paint when the card comes on screen.
  void ScheduleTick();
  // The tick at the next beat: the clock may have jumped, or a break window lost the focus.
  void TickSoon();
  void TimeChanged(ui::TObject* Sender);

  // --- the working day (uMain_Cycle.cpp; the rules are in uWorkday.h) ---
  // Why the due break is held; hrNone when it is not.
  THoldReason Held() const { return Cycle_.Held.Reason; }
  int32_t PostponesUsed() const { return Cycle_.PostponesUsed; }
  const TTimedPause& TimedPause() const { return Cycle_.TimedPause; }
  bool CanPostpone() const;
  void Postpone();
  // Pauses (or goes on pausing) until the pause ends by itself; nothing during a break.
  void PauseUntil(const TTimedPause& Pause);
  // The local time a timed pause ends, in the user's format; "" without one.
  std::string PauseEndText() const;
  void PostponeClick(ui::TObject* Sender);
  void PauseHourClick(ui::TObject* Sender);
  void PauseMorningClick(ui::TObject* Sender);
  void HoldOptionClick(ui::TObject* Sender);
  void AwayOptionClick(ui::TObject* Sender);
  // A later copy of the program asked this one to come forward (ShowClick).
  void InstanceRequest(ui::TObject* Sender);

  // --- lifecycle (uMain.cpp) ---
  bool Quitting() const { return Quitting_; }
  void MainCloseQuery(ui::TObject* Sender, bool& CanClose);
  void AppMinimized(ui::TObject* Sender);
  void HideToTray();
  void ShowMainWindow();
  void ShowClick(ui::TObject* Sender);
  // The rhythm window: made the first time it is asked for (owned as a component), then
  // shown in front. From the tray, Ctrl+comma in this window, and its system menu.
  TRhythmForm* RhythmForm() const { return RhythmForm_; }
  void ShowRhythmWindow();
  void RhythmClick(ui::TObject* Sender);
  void QuitClick(ui::TObject* Sender);

  // --- layout and texts (uMain_Layout.cpp); lengths are 96-dpi design pixels ---
  // A design length in device pixels at the layout's density: v itself at 96, otherwise
  // v x density / 96 rounded half away from zero. The density is the screen's unless the
  // window had to be scaled down to fit its monitor (FittingPixelsPerInch).
  int Scale(int V) const;
  int ScalePixelsPerInch() const { return ScalePpi_; }
  bool RtlLayout() const { return RtlLayout_; }
  void ApplyLanguage();
  // The byline's row as it is with a notification area (the byline alone) or without one
  // (the byline and the rhythm link); run again when the host comes or goes.
  void LayoutBylineRow();
  void OpenMakerSite(ui::TObject* Sender);
  void BylineEnter(ui::TObject* Sender);
  void BylineLeave(ui::TObject* Sender);
  // The window's own colours (ground, label texts, divider) from the palette, or from the
  // system's colours while high contrast is on; run again when the display settings change.
  void ApplyColours();

  // --- status card (uMain_StatusCard.cpp) ---
  void PaintStatusCard(ui::TObject* Sender);
  TStatusCardFace StatusCardFace() const;
  // The card can be seen: the window is shown, not minimized, and no break covers it.
  bool StatusCardOnScreen() const;
  const TStatusCardFace& ShownStatusCard() const { return ShownCard_; }
  // Off hours: the local date-time the working hours begin again (nothing when no day is
  // chosen, or not off hours); and a text of two arguments (day, time) saying so.
  std::optional<ui::TDateTime> OffHoursResume() const;
  std::string OffHoursText(TStr Format) const;
  // The card as one line of text, for assistive technology ("Next break in 39:12").
  std::string StatusText() const;

 private:
  // Which control shows which field of the record.
  struct TStepperField {
    TStepper* Control;
    int32_t TSettings::*Field;
  };
  struct TToggleField {
    TToggle* Control;
    bool TSettings::*Field;
  };

  ui::TLabel* MakeLabel(ui::TColor Color, int SizePt, bool Bold);
  void SetUpLabel(ui::TLabel* Label, ui::TColor Color, int SizePt, bool Bold);
  // A stepper with its field's range and step, showing that field.
  TStepper* MakeStepper(int32_t TSettings::*Field);
  TToggle* MakeToggle();
  TFlatButton* MakeButton(TFlatButtonStyle Style, ui::TNotifyEvent OnClick);
  // A font size in points at the layout's density (the platform's own conversion when that
  // is the screen's).
  void SetFontPoints(ui::TFont& Target, int SizePt) const;
  void PlaceControl(ui::TControl* Control, int X, int Y, int W, int H);
  void PlaceLabel(ui::TLabel* Label, int X, int Y, int W, int H);
  void BuildControls();
  void LayoutControls();
  void BuildTray();
  void BuildAppIcon();
  void LoadSettings();
  void ShowSettings();  // every bound control from the record
  void FocusTimeChanged();
  void ReportSaveFailure(TStr Message, const std::string& Reason);
  // The transitions' inputs: the settings, the clocks now, the context sources.
  TCycleSettings CycleSettings() const;
  TCycleInput CycleInput() const;
  // Takes the transition's record and applies its decisions, in order. FromTick: the
  // status refresh at its end belongs to a tick.
  void Apply(TCycleStep Step, bool FromTick = false);
  void ApplyDecision(const TDecision& Decision);
  THold ReadHold() const;  // what the context sources say now
  // After a transition: the long hold's balloon, and rest for the sources once no
  // question will come until the next due break.
  void FollowHold();
  void OpenBreakWindows();
  void CloseBreakWindows();
  void KeepBreakInFront();
  void ShowHeadsUp(int32_t Seconds);
  TBreakForm* MakeBreakForm(const ui::TMonitor& Monitor);
  void FollowMonitors();
  void FocusBreakWindow();
  // The break windows count down on the local clock: each gets the break's end at the
  // local offset of now, again whenever that offset changes.
  void SyncBreakWindows();

  void MainKeyDown(ui::TObject* Sender, ui::TKey& Key, ui::TShiftState Shift);
  // The rhythm settings changed from Before to the record's: the scheduler follows.
  void RhythmChanged(const TSettings& Before);
  void OpenEyeWindows(int32_t Seconds);
  void CloseEyeWindows();
  void EyeSkipped();

  TSettings Settings_;
  TRhythmForm* RhythmForm_ = nullptr;  // not owned here: owned as a component by this window
  std::vector<TBreakForm*> EyeForms_;  // an eye break's windows; owned as components
  std::vector<TStepperField> StepperFields_;
  std::vector<TToggleField> ToggleFields_;
  bool Loading_ = false;
  // Set when the file existed but could not be read at start: the system's reason. Every
  // save of this run then refuses to write over the user's own file.
  std::optional<std::string> UnreadableFile_;

  TCycle Cycle_;
  std::vector<TCycleListener> CycleListeners_;
  // The capability store's microphone uses the audio stack has not backed, since when
  // (ReadHold keeps it; it is what the sources said, not the cycle's state).
  mutable TStoreTrust StoreTrust_;
  mutable bool SourcesAsked_ = false;  // asked since they last rested
  bool WasHeld_ = false;
  uint64_t HeldSinceMs_ = 0;  // tick count: the hold's beginning
  bool LongHoldTold_ = false;
  THistoryRecorder History_;
  void HistoryHeard(const TDecision& Decision, const TCycle& Cycle);
  void ReportHistoryFailure();
  // The state the status card last told assistive technology of: the card's text is read
  // on demand, and announced only when the state changes, not with every second.
  std::optional<TTimerState> AnnouncedState_;
  uint64_t TickBase_ = 0;       // the millisecond tick count of the ticker's first beat
  uint64_t TrayWatchedUntil_ = 0;  // tick count until which the tray hint counts as read
  bool QuietRefresh_ = false;   // RefreshStatus runs at the end of a tick, not after a change
  TStatusCardFace ShownCard_;   // what the card's last paint drew
  std::vector<TBreakForm*> BreakForms_;  // not owned here: owned as components by this window
  std::vector<ui::TMonitor> BreakMonitors_;  // the monitors BreakForms_ cover, in order
  int32_t SecondsPerMinute_ = 60;

  bool Quitting_ = false;
  bool NoTrayNoticeShown_ = false;  // this run said once that there is no notification area
  bool QuitSaveFailed_ = false;  // a Quit's save failed: the next Quit ends without one
  bool RtlLayout_ = false;
  bool RhythmLinkShown_ = false;  // the byline's row was laid out with the rhythm link
  int ScalePpi_ = 96;
  std::mt19937 Rng_;  // seeded once from the tick count in the constructor
};

// Where this user's settings file is, on this platform (uMain_Settings.cpp): the same place
// for the window and for a later start that only reads the language.
std::string SettingsFileLocation();

// The one settings window, once the program has made it its main form.
extern TMainForm* MainForm;
