// The rhythm window's first page: long breaks, eye breaks and working hours.
#pragma once
#include "app/uSettings.h"
#include "app/uWindowPage.h"
#include "draw/uWidgets.h"
#include "ui/Controls.h"
#include "ui/ExtCtrls.h"

class TRhythmPage : public TWindowPage {
 public:
  TStr Title() const override;
  void ApplyLanguage() override;
  void Layout(const ui::TRect& Area) override;
  std::vector<ui::TControl*> Controls() const override;
  void Refresh() override;

  // A kind of break's part of the page: a heading, the switch that turns the breaks on, and
  // how often and how long they are, each stepper with its label.
  struct TBreakSection {
    ui::TLabel* Heading = nullptr;
    TToggle* Toggle = nullptr;
    ui::TLabel* EveryLabel = nullptr;
    TStepper* EveryStepper = nullptr;
    ui::TLabel* LengthLabel = nullptr;
    TStepper* LengthStepper = nullptr;
  };

  // The page's controls; owned by the form as components.
  TBreakSection Long;
  ui::TShape* Divider1 = nullptr;
  TBreakSection Eye;
  ui::TShape* Divider2 = nullptr;
  ui::TLabel* HoursHeading = nullptr;
  TToggle* HoursToggle = nullptr;
  TDayRow* Days = nullptr;
  ui::TLabel* FromLabel = nullptr;
  TStepper* FromStepper = nullptr;
  ui::TLabel* ToLabel = nullptr;
  TStepper* ToStepper = nullptr;

 protected:
  void Make(TRhythmForm& Form) override;

 private:
  void MakeSection(TRhythmForm& Form, TBreakSection& Section, int32_t TSettings::*Every,
                   int32_t TSettings::*Length);
  void PlaceSection(const TBreakSection& Section, int X, int Y, int W);
  // Shows the section's fields: off (Every 0) keeps the stepper's last value, or FirstEvery
  // while it has none, for when the switch goes on again.
  // The section's texts: its heading, its switch and its steppers' labels, which name them.
  static void NameSection(const TBreakSection& Section, TStr Heading, TStr Toggle, TStr Every, TStr Length);
  static void ShowSection(const TBreakSection& Section, int32_t Every, int32_t Length, int32_t FirstEvery);
  void Changed(ui::TObject* Sender);
  bool Showing_ = false;  // Refresh is setting the controls: their changes are not the user's
};
