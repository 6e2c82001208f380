// The settings window's make-up: its properties, every control with its colours and font,
// the 96-dpi design grid scaled to the screen and mirrored for right-to-left languages, and
// the one place every text of the window and the tray menu is set.
#include <algorithm>

#include "app/uMain.h"
#include "app/uMirror.h"
#include "draw/uPalette.h"
#include "draw/uScheme.h"
#include "lang/uLang.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

namespace {
constexpr ui::TColor kWindowBack = palette::kBackground;
constexpr ui::TColor kText = palette::kText;
constexpr ui::TColor kMuted = palette::kTextFaint;
constexpr ui::TColor kLinkHover = palette::kTealPale;
constexpr ui::TColor kDivider = palette::kSurface;
}  // namespace

namespace {
// The grid below is drawn for this size: rows run from x 24 to 396, so 420 leaves a margin of 24
// on both sides, and the last row ends at 636 + 22 = 658, ten units above the bottom edge.
constexpr ui::TSize kDesignClient{420, 668};  // the client area at 96 dpi
}  // namespace

// Reads ScalePpi_, which BuildControls sets before its first scaled size or font; a call made
// earlier would work with a density not yet worked out for this window.
int TMainForm::Scale(int V) const { return ScaleDesign(V, ScalePpi_); }

void TMainForm::SetFontPoints(ui::TFont& Target, int SizePt) const { SetFontPointsAt(Target, SizePt, ScalePpi_); }

ui::TLabel* TMainForm::MakeLabel(ui::TColor Color, int SizePt, bool Bold) {
  auto* l = new ui::TLabel(this);
  SetUpLabel(l, Color, SizePt, Bold);
  return l;
}

// Kept apart from MakeLabel so that the two TLinkLabels, which BuildControls creates itself, get
// the same set-up as plain labels.
void TMainForm::SetUpLabel(ui::TLabel* L, ui::TColor Color, int SizePt, bool Bold) {
  SetUpFormLabel(*this, L, Color, SizePt, ScalePpi_, Bold);
}

// The member pointer serves twice: it finds the setting's row, from which the stepper is made, and
// it is stored beside the stepper in StepperFields_, so control and setting stay paired. A stepper
// made another way would be missing from that list.
TStepper* TMainForm::MakeStepper(int32_t TSettings::*Field) {
  const TSettingRow& row = SettingRowOf(Field);
  TStepper* s = MakeFormStepper(*this, row, row.Min);
  StepperFields_.push_back({s, Field});
  return s;
}

TToggle* TMainForm::MakeToggle() { return MakeFormToggle(*this); }

TFlatButton* TMainForm::MakeButton(TFlatButtonStyle Style, ui::TNotifyEvent OnClick) {
  auto* b = new TFlatButton(this);
  b->SetParent(this);
  b->Style = Style;
  b->BackColor = kWindowBack;
  b->OnClick = std::move(OnClick);
  return b;
}

// Takes design units of the left-to-right layout. The mirroring is measured against the current
// client width, so the client size must be set first. At 96 dpi a stepper at 236, 160 wide, ends
// at 396; mirrored in a client of 420 it starts at 420 - 396 = 24.
void TMainForm::PlaceControl(ui::TControl* Control, int X, int Y, int W, int H) {
  PlaceMirrored(Control, Scale(X), Scale(Y), Scale(W), Scale(H), ClientWidth(), RtlLayout_);
}

// Place and text direction are set together from RtlLayout_, so laying the window out again after
// a change of language cannot leave a label on one side with its text running for the other.
void TMainForm::PlaceLabel(ui::TLabel* Label, int X, int Y, int W, int H) {
  PlaceControl(Label, X, Y, W, H);
  SetLabelDirection(Label, RtlLayout_);
}

// Creates the controls and their handlers, but leaves most captions and positions to
// ApplyLanguage, which has to run afterwards. That call also uses the tray icon and the menu
// items, which are not created here, so they must exist by then.
void TMainForm::BuildControls() {
  SetBorderStyle(ui::bsSingle);
  SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
  SetPosition(ui::poScreenCenter);
  SetColor(kWindowBack);
  SetDoubleBuffered(true);  // the card repaints four times a second
  // Too tall or wide for the work area of the monitor it opens on, the window is laid out at
  // the largest density that fits.
  ScalePpi_ = WindowPixelsPerInch(*this, kDesignClient);
  SetFontPoints(Font, 10);
  Font.Color = kText;
  SetClientSize(Scale(kDesignClient.Width), Scale(kDesignClient.Height));
  OnCloseQuery = [this](ui::TObject* S, bool& Can) { MainCloseQuery(S, Can); };
  EscapeCloses = true;  // Esc hides the window as its close button does

  StatusCard = new ui::TPaintBox(this);
  StatusCard->SetParent(this);
  // Needs the client size set above for its width. The card ends at 150 and the first heading
  // starts at 162, which leaves 12 units between them.
  StatusCard->SetBounds(0, 0, ClientWidth(), Scale(150));
  StatusCard->SetAlign(ui::alTop);
  StatusCard->OnPaint = [this](ui::TObject* S) { PaintStatusCard(S); };
  StatusCard->AccessibleRole = ui::arStaticText;
  // The name is worked out when it is asked for, so it follows the current state without being
  // stored; RefreshStatus sends the name-change notice when the state differs from the one last
  // announced.
  StatusCard->OnDescribe = [this](ui::TAccessibleInfo& Info) {
    Info.Name = StatusText();
    Info.State |= ui::asReadOnly | ui::asLive;
  };

  ScheduleHeading = MakeLabel(kMuted, 8, true);
  FocusLabel = MakeLabel(kText, 10, false);
  BreakLabel = MakeLabel(kText, 10, false);
  HeadsUpLabel = MakeLabel(kText, 10, false);
  FocusStepper = MakeStepper(&TSettings::WorkMinutes);
  BreakStepper = MakeStepper(&TSettings::BreakMinutes);
  HeadsUpStepper = MakeStepper(&TSettings::WarnSeconds);

  Divider = new ui::TShape(this);
  Divider->SetParent(this);
  Divider->Brush.Color = kDivider;
  Divider->Brush.Style = ui::bsSolid;
  Divider->Pen.Color = kDivider;

  OptionsHeading = MakeLabel(kMuted, 8, true);
  AllowSkipToggle = MakeToggle();
  SoundToggle = MakeToggle();
  AutostartToggle = MakeToggle();  // its only record is the registry
  MinToTrayToggle = MakeToggle();
  // Pairs toggles with the boolean settings they stand for. AutostartToggle is left out because it
  // has no field in TSettings to point to.
  ToggleFields_ = {{AllowSkipToggle, &TSettings::AllowSkip},
                   {SoundToggle, &TSettings::Sound},
                   {MinToTrayToggle, &TSettings::MinimizeToTray}};
  LanguageLabel = MakeLabel(kText, 10, false);

  LanguageSelector = new TSegmented(this);
  LanguageSelector->SetParent(this);
  LanguageSelector->BackColor = kWindowBack;
  // The order matters: ApplyLanguage selects the item with CurrentLanguage as its index, so
  // position 0 here must be language 0. A further language needs its name added to this list too.
  LanguageSelector->SetItems({LanguageNames[0], LanguageNames[1], LanguageNames[2]});

  PauseButton = MakeButton(fbOutline, [this](ui::TObject* S) { PauseClick(S); });
  BreakNowButton = MakeButton(fbAccent, [this](ui::TObject* S) { BreakNowClick(S); });
  RestartButton = MakeButton(fbOutline, [this](ui::TObject* S) { RestartClick(S); });
  QuitButton = MakeButton(fbQuiet, [this](ui::TObject* S) { QuitClick(S); });

  BylineLabel = new TLinkLabel(this);
  SetUpLabel(BylineLabel, kMuted, 9, false);
  BylineLabel->BackColor = kWindowBack;
  BylineLabel->Url = MakerSiteUrl;
  BylineLabel->OnClick = [this](ui::TObject* S) { OpenMakerSite(S); };
  BylineLabel->OnMouseEnter = [this](ui::TObject* S) { BylineEnter(S); };
  BylineLabel->OnMouseLeave = [this](ui::TObject* S) { BylineLeave(S); };

  RhythmLink = new TLinkLabel(this);
  SetUpLabel(RhythmLink, kMuted, 9, false);
  RhythmLink->BackColor = kWindowBack;
  // Hidden until LayoutBylineRow finds that there is no tray host and gives the link its place.
  RhythmLink->SetVisible(false);
  RhythmLink->OnClick = [this](ui::TObject* S) { RhythmClick(S); };
  RhythmLink->OnMouseEnter = [this](ui::TObject*) {
    const TInks ink = TInks::Current();
    RhythmLink->Font.Color = ink.HighContrast() ? ink.System().HotLight : kLinkHover;
    // The underline is also the record that the pointer is on the link: ApplyColours reads it back
    // to choose between the hover and the resting colour.
    RhythmLink->Font.Style = ui::fsUnderline;
    RhythmLink->Invalidate();
  };
  RhythmLink->OnMouseLeave = [this](ui::TObject*) {
    const TInks ink = TInks::Current();
    RhythmLink->Font.Color = ink.HighContrast() ? ink.System().HotLight : kMuted;
    RhythmLink->Font.Style = 0;
    RhythmLink->Invalidate();
  };
  // The labels beside the steppers and the selector name them (ApplyLanguage): read as a
  // text of their own as well, each name would be read twice.
  for (ui::TLabel* l : {FocusLabel, BreakLabel, HeadsUpLabel, LanguageLabel})
    l->OnDescribe = [](ui::TAccessibleInfo& Info) { Info.Role = ui::arNone; };
  // Hooked up last, because ApplyColours goes through the labels, both links and the divider
  // without checking for null.
  OnDisplayChange = [this](ui::TObject*) { ApplyColours(); };
  ApplyColours();
}

void TMainForm::ApplyColours() {
  const TInks ink = TInks::Current();
  SetColor(ink(kWindowBack));
  Font.Color = ink(kText);
  for (ui::TLabel* l : {ScheduleHeading, OptionsHeading}) l->Font.Color = ink(kMuted);
  for (ui::TLabel* l : {FocusLabel, BreakLabel, HeadsUpLabel, LanguageLabel}) l->Font.Color = ink(kText);
  // No separate hover flag exists. Reading the underline keeps the hover colour when the display
  // changes while the pointer rests on the link. In high contrast the colour is HotLight either
  // way, and the underline alone shows the hover.
  const bool hover = BylineLabel->Font.Style & ui::fsUnderline;
  BylineLabel->Font.Color =
      ink.HighContrast() ? ink.System().HotLight : hover ? kLinkHover : kMuted;
  const bool linkHover = RhythmLink->Font.Style & ui::fsUnderline;
  RhythmLink->Font.Color =
      ink.HighContrast() ? ink.System().HotLight : linkHover ? kLinkHover : kMuted;
  // A rule in the face colour would vanish against a high-contrast ground.
  Divider->Brush.Color = Divider->Pen.Color = ink.HighContrast() ? ink.System().ButtonText : kDivider;
  Invalidate();
}

// Works from RtlLayout_ and ScalePpi_, so it must run again when either changes. Steppers stand 44
// apart, 38 high with 6 between; toggles 32 apart, 30 high with 2 between; the three buttons fill
// the row as 3 x 116 + 2 x 12 = 372.
void TMainForm::LayoutControls() {
  PlaceLabel(ScheduleHeading, 24, 162, 372, 20);
  PlaceLabel(FocusLabel, 24, 186, 200, 38);
  PlaceControl(FocusStepper, 236, 186, 160, 38);
  PlaceLabel(BreakLabel, 24, 230, 200, 38);
  PlaceControl(BreakStepper, 236, 230, 160, 38);
  PlaceLabel(HeadsUpLabel, 24, 274, 200, 38);
  PlaceControl(HeadsUpStepper, 236, 274, 160, 38);
  PlaceControl(Divider, 24, 324, 372, 1);
  PlaceLabel(OptionsHeading, 24, 334, 372, 20);
  PlaceControl(AllowSkipToggle, 24, 358, 372, 30);
  PlaceControl(SoundToggle, 24, 390, 372, 30);
  PlaceControl(AutostartToggle, 24, 422, 372, 30);
  PlaceControl(MinToTrayToggle, 24, 454, 372, 30);
  PlaceLabel(LanguageLabel, 24, 494, 140, 36);
  PlaceControl(LanguageSelector, 166, 494, 230, 36);
  PlaceControl(PauseButton, 24, 548, 116, 40);
  PlaceControl(BreakNowButton, 152, 548, 116, 40);
  PlaceControl(RestartButton, 280, 548, 116, 40);
  PlaceControl(QuitButton, 24, 598, 372, 32);
  LayoutBylineRow();
}

// Separate from LayoutControls because RefreshStatus calls it alone when the tray host comes or
// goes.
void TMainForm::LayoutBylineRow() {
  // Remembers the choice as the opposite of HostPresent. RefreshStatus therefore lays the row out
  // again when the two are equal: with the link shown (true) and a host just arrived (true), the
  // row is out of date.
  RhythmLinkShown_ = !TrayIcon->HostPresent();
  if (!RhythmLinkShown_) {
    PlaceLabel(BylineLabel, 24, 636, 372, 22);
    BylineLabel->Alignment = ui::taCenter;  // centred in both directions
    BylineLabel->Invalidate();
    RhythmLink->SetVisible(false);
    return;
  }
  // Without a tray: the byline at the start of the row, the rhythm link at its end.
  PlaceLabel(BylineLabel, 24, 636, 184, 22);
  // The two halves share the row: 24 + 184 = 208, a gap of 4, then 212 + 184 = 396, the right edge
  // of the other rows.
  PlaceLabel(RhythmLink, 212, 636, 184, 22);
  // The text keeps to the outer edge of the row, which is the left one once the layout is
  // mirrored.
  RhythmLink->Alignment = RtlLayout_ ? ui::taLeftJustify : ui::taRightJustify;
  RhythmLink->Invalidate();
  RhythmLink->SetVisible(true);
}

void TMainForm::ApplyLanguage() {
  // Comes first: the placing of the controls, the menu and the direction of the custom controls
  // below all read RtlLayout_.
  RtlLayout_ = IsRightToLeft();
  BiDiMode = RtlLayout_ ? ui::bdRightToLeft : ui::bdLeftToRight;  // the Tab order follows
  SetCaption(Tr(sAppTitle));
  ui::Application->SetTitle(Tr(sAppTitle));

  ScheduleHeading->SetCaption(Tr(sSchedule));
  FocusLabel->SetCaption(Tr(sFocusTime));
  BreakLabel->SetCaption(Tr(sBreakLength));
  HeadsUpLabel->SetCaption(Tr(sHeadsUp));
  OptionsHeading->SetCaption(Tr(sOptions));
  LanguageLabel->SetCaption(Tr(sLanguage));

  // The unit is asked for rather than fixed, since MinutesUnit answers with seconds when
  // SecondsPerMinute_ is 1.
  FocusStepper->SetSuffix(MinutesUnit());
  BreakStepper->SetSuffix(MinutesUnit());
  HeadsUpStepper->SetSuffix(Tr(sSec));

  AllowSkipToggle->SetCaption(Tr(sAllowSkip));
  SoundToggle->SetCaption(Tr(sSound));
  AutostartToggle->SetCaption(Tr(sAutostart));
  MinToTrayToggle->SetCaption(Tr(sMinToTray));

  // PauseButton is missing here because its caption depends on the state; RefreshStatus, called
  // below, sets it to pause or resume in the new language.
  BreakNowButton->SetCaption(Tr(sBreakNow));
  RestartButton->SetCaption(Tr(sRestart));
  QuitButton->SetCaption(Tr(sQuitApp));

  ShowItem->Caption = Tr(sMenuShow);
  RhythmItem->Caption = Tr(sMenuRhythm);
  SetSystemMenuCommand(Tr(sMenuRhythm));  // the same command in the title bar's menu
  PauseHourItem->Caption = Tr(sMenuPauseHour);
  PauseMorningItem->Caption = Tr(sMenuPauseMorning);
  BreakNowItem->Caption = Tr(sMenuBreakNow);
  PostponeItem->Caption = Tr(sMenuPostpone);
  RestartItem->Caption = Tr(sMenuRestart);
  HoldItem->Caption = Tr(sMenuHold);
  AwayItem->Caption = Tr(sMenuAway);
  QuitItem->Caption = Tr(sMenuQuit);
  SiteItem->Caption = MakerSiteHost;
  TrayMenu->RightToLeft = RtlLayout_;

  // Each stepper and the selector is called by the label beside it.
  FocusStepper->AccessibleName = Tr(sFocusTime);
  BreakStepper->AccessibleName = Tr(sBreakLength);
  HeadsUpStepper->AccessibleName = Tr(sHeadsUp);
  LanguageSelector->AccessibleName = Tr(sLanguage);
  AccessibleActions = {Tr(sActPress), Tr(sActCheck), Tr(sActUncheck), Tr(sActJump), Tr(sActSelect)};

  BylineLabel->SetCaption(Tr(sByAuthor));
  RhythmLink->SetCaption(Tr(sMenuRhythm));
  BylineLabel->Hint = MakerSiteUrl;
  BylineLabel->ShowHint = true;

  // The direction is assigned straight to a member, so the repaint is asked for explicitly, here
  // and in the two loops below.
  for (TStepper* s : {FocusStepper, BreakStepper, HeadsUpStepper}) {
    s->RightToLeft = RtlLayout_;
    s->Invalidate();
  }
  for (TToggle* t : {AllowSkipToggle, SoundToggle, AutostartToggle, MinToTrayToggle}) {
    t->RightToLeft = RtlLayout_;
    t->Invalidate();
  }
  for (TFlatButton* b : {PauseButton, BreakNowButton, RestartButton, QuitButton}) {
    b->RightToLeft = RtlLayout_;
    b->Invalidate();
  }
  LanguageSelector->SetItemIndex(CurrentLanguage);

  LayoutControls();
  // The rhythm window may not exist; if it does, it is retranslated along with this one.
  if (RhythmForm_) RhythmForm_->ApplyLanguage();
  // Puts the tray hint and the pause texts into the new language. It repaints the card only under
  // its own conditions, so the whole window is invalidated after it.
  RefreshStatus();
  Invalidate();
}

void TMainForm::OpenMakerSite(ui::TObject*) {
  // A browser that cannot be started leaves nothing to undo, and the program has no message
  // of its own for it: the result is checked and deliberately dropped.
  const bool opened = ui::OpenURL(MakerSiteUrl);
  (void)opened;
}

void TMainForm::BylineEnter(ui::TObject*) {
  const TInks ink = TInks::Current();
  BylineLabel->Font.Color = ink.HighContrast() ? ink.System().HotLight : kLinkHover;
  BylineLabel->Font.Style = ui::fsUnderline;
  BylineLabel->Invalidate();
}

void TMainForm::BylineLeave(ui::TObject*) {
  const TInks ink = TInks::Current();
  // Must agree with the resting colour in ApplyColours, or the link would change colour at the
  // next display change. In high contrast it keeps HotLight and loses just the underline.
  BylineLabel->Font.Color = ink.HighContrast() ? ink.System().HotLight : kMuted;
  BylineLabel->Font.Style = 0;
  BylineLabel->Invalidate();
}
