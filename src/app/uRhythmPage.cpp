// The rhythm page: long breaks, eye breaks and working hours. Each control shows one field
// of the settings record; a change makes a new record and hands it to the main window,
// which saves and applies it at once.
#include "app/uRhythmPage.h"

#include "app/uMain.h"
#include "app/uRhythm.h"
#include "app/uRhythmForm.h"
#include "draw/uPalette.h"
#include "draw/uScheme.h"
#include "ui/Services.h"

namespace {
constexpr ui::TColor kText = palette::kText;
constexpr ui::TColor kMuted = palette::kTextFaint;
// The "every" value a long break takes when first switched on: every fourth break, the
// classic rhythm of four work periods and a long rest.
constexpr int32_t kFirstLongBreakEvery = 4;
constexpr int32_t kFirstEyeBreakMinutes = 20;
constexpr int kLabelWidth = 200, kStepperWidth = 160;  // a stepper's row, in design pixels
}  // namespace

TStr TRhythmPage::Title() const { return sPageRhythm; }

void TRhythmPage::Make(TRhythmForm& Form) {
  MakeSection(Form, Long, &TSettings::LongBreakEvery, &TSettings::LongBreakMinutes);
  Divider1 = Form.MakeDivider();
  MakeSection(Form, Eye, &TSettings::EyeBreakMinutes, &TSettings::EyeBreakSeconds);
  Divider2 = Form.MakeDivider();
  HoursHeading = Form.MakeLabel(kMuted, 8, true);
  HoursToggle = Form.MakeToggle();
  Days = new TDayRow(&Form);
  Days->SetParent(&Form);
  Days->BackColor = palette::kBackground;
  Days->ParentFont = false;
  Days->Font = Form.Font;
  Form.SetFontPoints(Days->Font, 9);
  FromLabel = Form.MakeLabel(kText, 10, false);
  FromStepper = Form.MakeStepper(&TSettings::WorkFrom);
  ToLabel = Form.MakeLabel(kText, 10, false);
  ToStepper = Form.MakeStepper(&TSettings::WorkTo);
  for (TStepper* s : {FromStepper, ToStepper}) {
    // The day's clock, round midnight in quarter hours, shown in the user's format.
    s->MinValue = 0;
    s->MaxValue = 1440 - 15;
    s->FormatNumber = [](int32_t Minutes) { return ui::FormatTimeOfDay(Minutes / 1440.0); };
  }
  // The labels beside the steppers name them (ApplyLanguage): read as texts of their own as
  // well, each name would be read twice.
  for (ui::TLabel* l : {Long.EveryLabel, Long.LengthLabel, Eye.EveryLabel, Eye.LengthLabel, FromLabel, ToLabel})
    l->OnDescribe = [](ui::TAccessibleInfo& Info) { Info.Role = ui::arNone; };
  Refresh();  // the values first, then the handlers: showing them changes nothing
  auto changed = [this](ui::TObject* S) { Changed(S); };
  for (TToggle* t : {Long.Toggle, Eye.Toggle, HoursToggle}) t->OnChange = changed;
  for (TStepper* s : {Long.EveryStepper, Long.LengthStepper, Eye.EveryStepper, Eye.LengthStepper,
                      FromStepper, ToStepper})
    s->OnChange = changed;
  Days->OnChange = changed;
}

void TRhythmPage::MakeSection(TRhythmForm& Form, TBreakSection& Section, int32_t TSettings::*Every,
                              int32_t TSettings::*Length) {
  Section.Heading = Form.MakeLabel(kMuted, 8, true);
  Section.Toggle = Form.MakeToggle();
  Section.EveryLabel = Form.MakeLabel(kText, 10, false);
  Section.EveryStepper = Form.MakeStepper(Every);
  Section.LengthLabel = Form.MakeLabel(kText, 10, false);
  Section.LengthStepper = Form.MakeStepper(Length);
}

void TRhythmPage::PlaceSection(const TBreakSection& Section, int X, int Y, int W) {
  const int stepX = X + W - kStepperWidth;
  TRhythmForm& f = *Form_;
  f.PlaceLabel(Section.Heading, X, Y, W, 20);
  f.PlaceControl(Section.Toggle, X, Y + 24, W, 30);
  f.PlaceLabel(Section.EveryLabel, X, Y + 58, kLabelWidth, 38);
  f.PlaceControl(Section.EveryStepper, stepX, Y + 58, kStepperWidth, 38);
  f.PlaceLabel(Section.LengthLabel, X, Y + 102, kLabelWidth, 38);
  f.PlaceControl(Section.LengthStepper, stepX, Y + 102, kStepperWidth, 38);
}

void TRhythmPage::ShowSection(const TBreakSection& Section, int32_t Every, int32_t Length, int32_t FirstEvery) {
  Section.Toggle->SetChecked(Every > 0);
  if (Every > 0) Section.EveryStepper->SetValue(Every);
  else if (Section.EveryStepper->Value() < Section.EveryStepper->MinValue)
    Section.EveryStepper->SetValue(FirstEvery);
  Section.LengthStepper->SetValue(Length);
}

void TRhythmPage::NameSection(const TBreakSection& Section, TStr Heading, TStr Toggle, TStr Every,
                              TStr Length) {
  Section.Heading->SetCaption(Tr(Heading));
  Section.Toggle->SetCaption(Tr(Toggle));
  Section.EveryLabel->SetCaption(Tr(Every));
  Section.LengthLabel->SetCaption(Tr(Length));
  // Each stepper is called by the label beside it.
  Section.EveryStepper->AccessibleName = Tr(Every);
  Section.LengthStepper->AccessibleName = Tr(Length);
}

void TRhythmPage::ApplyLanguage() {
  NameSection(Long, sLongBreaks, sLongBreakToggle, sLongEvery, sLongLength);
  NameSection(Eye, sEyeBreaks, sEyeToggle, sEyeEvery, sEyeLength);
  HoursHeading->SetCaption(Tr(sWorkHoursHeading));
  HoursToggle->SetCaption(Tr(sWorkHoursToggle));
  FromLabel->SetCaption(Tr(sWorkFrom));
  ToLabel->SetCaption(Tr(sWorkTo));
  std::vector<std::string> names;
  for (int d = 1; d <= 7; ++d) names.push_back(WeekdayShortName(d));
  Days->SetNames(names);
  const std::string minutes = Form_->Main().MinutesUnit();
  Long.EveryStepper->SetSuffix(Tr(sBreaksUnit));
  Long.LengthStepper->SetSuffix(minutes);
  Eye.EveryStepper->SetSuffix(minutes);
  Eye.LengthStepper->SetSuffix(Tr(sSec));
  // Each stepper and the day row is called by the label beside it (the sections' steppers
  // too: NameSection).
  FromStepper->AccessibleName = Tr(sWorkFrom);
  ToStepper->AccessibleName = Tr(sWorkTo);
  Days->AccessibleName = Tr(sWorkDays);
  for (ui::TControl* c : Controls()) Form_->SetDirection(c);
}

void TRhythmPage::Layout(const ui::TRect& A) {
  const int x = A.Left, w = A.Width(), y = A.Top;
  const int labelW = kLabelWidth, stepX = x + w - kStepperWidth, stepW = kStepperWidth;
  TRhythmForm& f = *Form_;
  PlaceSection(Long, x, y, w);
  f.PlaceControl(Divider1, x, y + 152, w, 1);
  PlaceSection(Eye, x, y + 162, w);
  f.PlaceControl(Divider2, x, y + 314, w, 1);
  f.PlaceLabel(HoursHeading, x, y + 324, w, 20);
  f.PlaceControl(HoursToggle, x, y + 348, w, 30);
  f.PlaceControl(Days, x, y + 384, w, 32);
  f.PlaceLabel(FromLabel, x, y + 422, labelW, 38);
  f.PlaceControl(FromStepper, stepX, y + 422, stepW, 38);
  f.PlaceLabel(ToLabel, x, y + 462, labelW, 38);
  f.PlaceControl(ToStepper, stepX, y + 462, stepW, 38);
}

std::vector<ui::TControl*> TRhythmPage::Controls() const {
  return {Long.Heading, Long.Toggle, Long.EveryLabel, Long.EveryStepper, Long.LengthLabel,
          Long.LengthStepper, Divider1, Eye.Heading, Eye.Toggle, Eye.EveryLabel, Eye.EveryStepper,
          Eye.LengthLabel, Eye.LengthStepper, Divider2, HoursHeading, HoursToggle, Days,
          FromLabel, FromStepper, ToLabel, ToStepper};
}

void TRhythmPage::Refresh() {
  const TSettings& s = Form_->Main().Settings();
  Showing_ = true;
  ShowSection(Long, s.LongBreakEvery, s.LongBreakMinutes, kFirstLongBreakEvery);
  ShowSection(Eye, s.EyeBreakMinutes, s.EyeBreakSeconds, kFirstEyeBreakMinutes);
  HoursToggle->SetChecked(s.WorkHours);
  Days->SetDays(uint8_t(s.WorkDays));
  FromStepper->SetValue(s.WorkFrom);
  ToStepper->SetValue(s.WorkTo);
  Showing_ = false;
}

void TRhythmPage::Changed(ui::TObject*) {
  if (Showing_) return;
  TSettings next = Form_->Main().Settings();
  next.LongBreakEvery = Long.Toggle->Checked() ? Long.EveryStepper->Value() : 0;
  next.LongBreakMinutes = Long.LengthStepper->Value();
  next.EyeBreakMinutes = Eye.Toggle->Checked() ? Eye.EveryStepper->Value() : 0;
  next.EyeBreakSeconds = Eye.LengthStepper->Value();
  next.WorkHours = HoursToggle->Checked();
  next.WorkDays = Days->Days();
  next.WorkFrom = FromStepper->Value();
  next.WorkTo = ToStepper->Value();
  Form_->ChangeSettings(next);
}
