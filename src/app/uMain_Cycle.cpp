// The cycle's commands on the window: each runs a transition of the record (uCycle.h) and
// applies what it decided: the break windows (opened on every monitor, following the
// monitors, kept in front and guarded, closed), the heads-up notice, the sound and the
// status; then tells the listeners.
#include <cmath>

#include "app/uMain.h"
#include "lang/uLang.h"
#include "system/uKeyboardGuard.h"
#include "ui/Services.h"

namespace {
// A UTC date-time at the local offset of now.
ui::TDateTime LocalOf(ui::TDateTime Utc) { return Utc + (ui::Now() - ui::UtcNow()); }
}  // namespace

int32_t TMainForm::SecondsLeft() const { return CycleSecondsLeft(Cycle_, ui::UtcNow()); }
int32_t TMainForm::WorkSeconds() const { return Settings_.WorkMinutes * SecondsPerMinute_; }
int32_t TMainForm::BreakSeconds() const { return Settings_.BreakMinutes * SecondsPerMinute_; }

TCycleSettings TMainForm::CycleSettings() const { return {Settings_, SecondsPerMinute_}; }

TCycleInput TMainForm::CycleInput() const {
  TCycleInput in;
  in.Settings = CycleSettings();
  in.Clock = {ui::UtcNow(), ui::Now(), ui::GetAwakeTickCount64(), ui::GetTickCount64()};
  in.Context.Hold = [this] { return ReadHold(); };
  in.Context.InputIdleMs = [] { return ui::InputIdleMilliseconds(); };
  return in;
}

THold TMainForm::ReadHold() const {
  TContextReading r;
  r.Notification = ui::UserNotificationState();
  r.ForegroundFullScreen = ui::ForegroundCoversMonitor();
  r.Microphone = ui::MicrophoneActivity();
  r.Camera = ui::CameraActivity();
  r.DoNotDisturb = ui::DoNotDisturbActivity();
  r.IdleInhibit = ui::IdleInhibitActivity();
  const std::vector<ui::TCaptureRecord> uses = ui::CaptureStoreUses();
  const uint64_t now = ui::GetTickCount64();
  StoreTrust_ = UpdateStoreTrust(StoreTrust_, uses, r.Microphone, now);
  r.Store = TrustedStoreUses(StoreTrust_, uses, now);
  SourcesAsked_ = true;
  return HoldOf(r);
}

void TMainForm::FollowHold() {
  const bool held = Cycle_.State == tsWorking && Cycle_.Held.Reason != hrNone;
  const uint64_t now = ui::GetTickCount64();
  if (held && !WasHeld_) {
    HeldSinceMs_ = now;
    LongHoldTold_ = false;
  }
  WasHeld_ = held;
  if (held && LongHoldDue(HeldSinceMs_, now, LongHoldTold_)) {
    LongHoldTold_ = true;
    TrayIcon->BalloonTitle = Tr(sLongHoldTitle);
    TrayIcon->BalloonHint = LongHoldText(Cycle_.Held);
    TrayIcon->BalloonTimeout = 10000;
    TrayIcon->ShowBalloonHint();
  }
  // The sources are asked while a break is held and in the heads-up before it, and each
  // second while time away counts and input has stopped (a call is presence); otherwise not
  // before the break next falls due.
  const bool idle = Settings_.CountTimeAway && double(Cycle_.LastIdleMs) / 1000.0 >= kAwayFreezeSeconds;
  const bool asking = Settings_.HoldWhenBusy && Cycle_.State == tsWorking &&
                      (held || idle || (!Cycle_.WarnShown && SecondsLeft() <= Settings_.WarnSeconds));
  if (SourcesAsked_ && !asking) {
    SourcesAsked_ = false;
    ui::RestContextSources();
  }
}

void TMainForm::AddCycleListener(TCycleListener Listener) {
  CycleListeners_.push_back(std::move(Listener));
}

void TMainForm::Apply(TCycleStep Step, bool FromTick) {
  Cycle_ = std::move(Step.Cycle);
  for (const TDecision& d : Step.Decisions) {
    if (d.Kind == dkStatusChanged) {
      QuietRefresh_ = FromTick;
      RefreshStatus();
      QuietRefresh_ = false;
    } else {
      ApplyDecision(d);
    }
    for (const TCycleListener& l : CycleListeners_) l(d, Cycle_);
  }
  FollowHold();
}

void TMainForm::ApplyDecision(const TDecision& Decision) {
  switch (Decision.Kind) {
    case dkHeadsUp: ShowHeadsUp(Decision.Seconds); break;
    case dkBreakStarted: OpenBreakWindows(); break;
    case dkBreakEnded: CloseBreakWindows(); break;
    case dkRefocus: KeepBreakInFront(); break;
    case dkEyeStarted: OpenEyeWindows(Decision.Seconds); break;
    case dkEyeEnded: CloseEyeWindows(); break;
    default: break;  // the status refresh shows the rest
  }
}

void TMainForm::StartWork() { Apply(CycleStartWork(Cycle_, CycleInput())); }
void TMainForm::StartBreak() { Apply(CycleStartBreak(Cycle_, CycleInput())); }
void TMainForm::EndBreak() { Apply(CycleEndBreak(Cycle_, CycleInput(), beTimeUp)); }
void TMainForm::TogglePause() { Apply(CycleTogglePause(Cycle_, CycleInput())); }
void TMainForm::PauseUntil(const TTimedPause& Pause) { Apply(CyclePauseUntil(Cycle_, CycleInput(), Pause)); }
void TMainForm::Postpone() { Apply(CyclePostpone(Cycle_, CycleInput())); }
void TMainForm::FocusTimeChanged() { Apply(CycleFocusTimeChanged(Cycle_, CycleInput())); }
void TMainForm::Tick(ui::TObject*) { Apply(CycleTick(Cycle_, CycleInput()), true); }

void TMainForm::BreakSkipped(ui::TObject*) { Apply(CycleEndBreak(Cycle_, CycleInput(), beSkipped)); }

bool TMainForm::CanPostpone() const { return CycleCanPostpone(Cycle_); }

std::string TMainForm::PauseEndText() const {
  if (!Cycle_.TimedPause.Active) return {};
  return ui::FormatTimeOfDay(TimedPauseEndLocal(Cycle_.TimedPause, ui::Now(), ui::UtcNow()));
}

void TMainForm::PauseClick(ui::TObject*) { TogglePause(); }
void TMainForm::BreakNowClick(ui::TObject*) { StartBreak(); }
void TMainForm::RestartClick(ui::TObject*) {
  if (Cycle_.State != tsOnBreak) StartWork();
}
void TMainForm::PostponeClick(ui::TObject*) { Postpone(); }
void TMainForm::PauseHourClick(ui::TObject*) {
  PauseUntil(PauseForSeconds(ui::UtcNow(), kPauseHourSeconds));
}
void TMainForm::PauseMorningClick(ui::TObject*) { PauseUntil(PauseUntilMorning(ui::Now())); }

void TMainForm::HoldOptionClick(ui::TObject*) {
  Settings_.HoldWhenBusy = !Settings_.HoldWhenBusy;
  RefreshStatus();
  FollowHold();
  SaveSettings();
}

void TMainForm::AwayOptionClick(ui::TObject*) {
  Settings_.CountTimeAway = !Settings_.CountTimeAway;
  // Time away counts from the moment the option is on, not from before.
  Apply(CycleCountPresenceFromNow(Cycle_, CycleInput()));
  RefreshStatus();
  SaveSettings();
}

void TMainForm::InstanceRequest(ui::TObject* Sender) { ShowClick(Sender); }

void TMainForm::ShowHeadsUp(int32_t Seconds) {
  // The notice's own text and nothing more: the postpone command is in the tray menu.
  TrayIcon->BalloonTitle = Tr(sWarnTitle);
  // It says when the coming break is the long one.
  const bool longNext = CycleNextBreakIsLong(Cycle_, CycleSettings());
  TrayIcon->BalloonHint = FormatText(Tr(longNext ? sWarnTextLong : sWarnText), {Seconds});
  TrayIcon->BalloonTimeout = 8000;
  TrayIcon->ShowBalloonHint();
}

TBreakForm* TMainForm::MakeBreakForm(const ui::TMonitor& Monitor) {
  auto* f = new TBreakForm(this, Monitor, Monitor.Primary);
  f->SetLook(Cycle_.BreakKind == bkLong ? blLong : blRegular);
  f->AllowSkip = Cycle_.BreakAllowSkip;
  f->OnSkip = [this](ui::TObject* S) { BreakSkipped(S); };
  // The focus may have gone to another program: the next beat brings the window back.
  f->OnDeactivate = [this](ui::TObject*) { TickSoon(); };
  f->StartCountdown(Cycle_.BreakTotal, LocalOf(Cycle_.BreakEnd));
  f->Show();
  return f;
}

void TMainForm::OpenBreakWindows() {
  // A stepper held down, a switch pressed: the break takes over, and the press ends here,
  // not under the break windows.
  CancelPress();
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
}

void TMainForm::CloseBreakWindows() {
  RemoveKeyboardGuard();
  for (TBreakForm* f : BreakForms_) {
    f->ForceClose = true;
    f->Hide();
    f->Release();  // a skip arrives from inside this window's own key handler
  }
  BreakForms_.clear();
  BreakMonitors_.clear();
  if (Settings_.Sound) ui::MessageBeep();
}

void TMainForm::KeepBreakInFront() {
  FollowMonitors();
  SyncBreakWindows();
  bool anyActive = false;
  for (TBreakForm* f : BreakForms_) anyActive = anyActive || f->Active();
  if (!anyActive && !BreakForms_.empty()) FocusBreakWindow();
  // The guard is re-asserted on every tick (it is installed only once).
  if (!BreakForms_.empty()) InstallKeyboardGuard();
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
  const ui::TDateTime end = LocalOf(Cycle_.BreakEnd);
  for (TBreakForm* f : BreakForms_)
    if (std::fabs(ui::DaysToSeconds(f->EndTime - end)) > 0.5 || f->TotalSeconds != Cycle_.BreakTotal)
      f->StartCountdown(Cycle_.BreakTotal, end);
}

void TMainForm::RhythmChanged(const TSettings& Before) {
  Apply(CycleRhythmChanged(Cycle_, CycleInput(), Before));
  if (RhythmForm_) RhythmForm_->Refresh();
}

void TMainForm::OpenEyeWindows(int32_t Seconds) {
  // The break screen on every monitor, but light: no sound, no keyboard guard; the primary
  // monitor's window takes the focus so that one Esc reaches it.
  CloseEyeWindows();
  const ui::TDateTime end = ui::Now() + ui::SecondsToDays(Seconds);
  TBreakForm* focus = nullptr;
  for (const ui::TMonitor& m : ui::Screen->Monitors()) {
    auto* f = new TBreakForm(this, m, m.Primary);
    f->SetLook(blEye);
    f->OnSkip = [this](ui::TObject*) { EyeSkipped(); };
    f->StartCountdown(Seconds, end);
    f->Show();
    EyeForms_.push_back(f);
    if (!focus || f->IsPrimary) focus = f;
  }
  if (focus) focus->ShowOnTop();
}

void TMainForm::CloseEyeWindows() {
  for (TBreakForm* f : EyeForms_) {
    f->ForceClose = true;
    f->Hide();
    f->Release();  // the end may come from inside its own key or mouse handler
  }
  EyeForms_.clear();
}

void TMainForm::EyeSkipped() { Apply(CycleEndEyeBreak(Cycle_, CycleInput())); }
