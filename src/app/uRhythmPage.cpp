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
}  // namespace

TStr TRhythmPage::Title() const { return sPageRhythm; }

void TRhythmPage::Make(TRhythmForm& Form) {
  LongHeading = Form.MakeLabel(kMuted, 8, true);
  LongToggle = Form.MakeToggle();
  LongEveryLabel = Form.MakeLabel(kText, 10, false);
  LongEveryStepper = Form.MakeStepper(&TSettings::LongBreakEvery);
  LongLengthLabel = Form.MakeLabel(kText, 10, false);
  LongLengthStepper = Form.MakeStepper(&TSettings::LongBreakMinutes);
  Divider1 = Form.MakeDivider();
  EyeHeading = Form.MakeLabel(kMuted, 8, true);
  EyeToggle = Form.MakeToggle();
  EyeEveryLabel = Form.MakeLabel(kText, 10, false);
  EyeEveryStepper = Form.MakeStepper(&TSettings::EyeBreakMinutes);
  EyeLengthLabel = Form.MakeLabel(kText, 10, false);
  EyeLengthStepper = Form.MakeStepper(&TSettings::EyeBreakSeconds);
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
  for (ui::TLabel* l : {LongEveryLabel, LongLengthLabel, EyeEveryLabel, EyeLengthLabel, FromLabel, ToLabel})
    l->OnDescribe = [](ui::TAccessibleInfo& Info) { Info.Role = ui::arNone; };
  Refresh();  // the values first, then the handlers: showing them changes nothing
  auto changed = [this](ui::TObject* S) { Changed(S); };
  for (TToggle* t : {LongToggle, EyeToggle, HoursToggle}) t->OnChange = changed;
  for (TStepper* s : {LongEveryStepper, LongLengthStepper, EyeEveryStepper, EyeLengthStepper,
                      FromStepper, ToStepper})
    s->OnChange = changed;
  Days->OnChange = changed;
}

void TRhythmPage::ApplyLanguage() {
  LongHeading->SetCaption(Tr(sLongBreaks));
  LongToggle->SetCaption(Tr(sLongBreakToggle));
  LongEveryLabel->SetCaption(Tr(sLongEvery));
  LongLengthLabel->SetCaption(Tr(sLongLength));
  EyeHeading->SetCaption(Tr(sEyeBreaks));
  EyeToggle->SetCaption(Tr(sEyeToggle));
  EyeEveryLabel->SetCaption(Tr(sEyeEvery));
  EyeLengthLabel->SetCaption(Tr(sEyeLength));
  HoursHeading->SetCaption(Tr(sWorkHoursHeading));
  HoursToggle->SetCaption(Tr(sWorkHoursToggle));
  FromLabel->SetCaption(Tr(sWorkFrom));
  ToLabel->SetCaption(Tr(sWorkTo));
  std::vector<std::string> names;
  for (int d = 1; d <= 7; ++d) names.push_back(WeekdayShortName(d));
  Days->SetNames(names);
  const std::string minutes = Form_->Main().MinutesUnit();
  LongEveryStepper->SetSuffix(Tr(sBreaksUnit));
  LongLengthStepper->SetSuffix(minutes);
  EyeEveryStepper->SetSuffix(minutes);
  EyeLengthStepper->SetSuffix(Tr(sSec));
  // Each stepper and the day row is called by the label beside it.
  LongEveryStepper->AccessibleName = Tr(sLongEvery);
  LongLengthStepper->AccessibleName = Tr(sLongLength);
  EyeEveryStepper->AccessibleName = Tr(sEyeEvery);
  EyeLengthStepper->AccessibleName = Tr(sEyeLength);
  FromStepper->AccessibleName = Tr(sWorkFrom);
  ToStepper->AccessibleName = Tr(sWorkTo);
  Days->AccessibleName = Tr(sWorkDays);
  for (ui::TControl* c : Controls()) Form_->SetDirection(c);
}

void TRhythmPage::Layout(const ui::TRect& A) {
  const int x = A.Left, w = A.Width(), y = A.Top;
  const int labelW = 200, stepX = x + w - 160, stepW = 160;
  TRhythmForm& f = *Form_;
  f.PlaceLabel(LongHeading, x, y, w, 20);
  f.PlaceControl(LongToggle, x, y + 24, w, 30);
  f.PlaceLabel(LongEveryLabel, x, y + 58, labelW, 38);
  f.PlaceControl(LongEveryStepper, stepX, y + 58, stepW, 38);
  f.PlaceLabel(LongLengthLabel, x, y + 102, labelW, 38);
  f.PlaceControl(LongLengthStepper, stepX, y + 102, stepW, 38);
  f.PlaceControl(Divider1, x, y + 152, w, 1);
  f.PlaceLabel(EyeHeading, x, y + 162, w, 20);
  f.PlaceControl(EyeToggle, x, y + 186, w, 30);
  f.PlaceLabel(EyeEveryLabel, x, y + 220, labelW, 38);
  f.PlaceControl(EyeEveryStepper, stepX, y + 220, stepW, 38);
  f.PlaceLabel(EyeLengthLabel, x, y + 264, labelW, 38);
  f.PlaceControl(EyeLengthStepper, stepX, y + 264, stepW, 38);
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
  return {LongHeading, LongToggle, LongEveryLabel, LongEveryStepper, LongLengthLabel,
          LongLengthStepper, Divider1, EyeHeading, EyeToggle, EyeEveryLabel, EyeEveryStepper,
          EyeLengthLabel, EyeLengthStepper, Divider2, HoursHeading, HoursToggle, Days,
          FromLabel, FromStepper, ToLabel, ToStepper};
}

void TRhythmPage::Refresh() {
  const TSettings& s = Form_->Main().Settings();
  Showing_ = true;
  LongToggle->SetChecked(s.LongBreakEvery > 0);
  if (s.LongBreakEvery > 0) LongEveryStepper->SetValue(s.LongBreakEvery);
  else if (LongEveryStepper->Value() < LongEveryStepper->MinValue)
    LongEveryStepper->SetValue(kFirstLongBreakEvery);
  LongLengthStepper->SetValue(s.LongBreakMinutes);
  EyeToggle->SetChecked(s.EyeBreakMinutes > 0);
  if (s.EyeBreakMinutes > 0) EyeEveryStepper->SetValue(s.EyeBreakMinutes);
  else if (EyeEveryStepper->Value() < EyeEveryStepper->MinValue)
    EyeEveryStepper->SetValue(kFirstEyeBreakMinutes);
  EyeLengthStepper->SetValue(s.EyeBreakSeconds);
  HoursToggle->SetChecked(s.WorkHours);
  Days->SetDays(uint8_t(s.WorkDays));
  FromStepper->SetValue(s.WorkFrom);
  ToStepper->SetValue(s.WorkTo);
  Showing_ = false;
}

void TRhythmPage::Changed(ui::TObject*) {
  if (Showing_) return;
  TSettings next = Form_->Main().Settings();
  next.LongBreakEvery = LongToggle->Checked() ? LongEveryStepper->Value() : 0;
  next.LongBreakMinutes = LongLengthStepper->Value();
  next.EyeBreakMinutes = EyeToggle->Checked() ? EyeEveryStepper->Value() : 0;
  next.EyeBreakSeconds = EyeLengthStepper->Value();
  next.WorkHours = HoursToggle->Checked();
  next.WorkDays = Days->Days();
  next.WorkFrom = FromStepper->Value();
  next.WorkTo = ToStepper->Value();
  Form_->ChangeSettings(next);
}
