// The rhythm window's first page: long breaks, eye breaks and working hours.
#pragma once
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

  // The page's controls; owned by the form as components.
  ui::TLabel* LongHeading = nullptr;
  TToggle* LongToggle = nullptr;
  ui::TLabel* LongEveryLabel = nullptr;
  TStepper* LongEveryStepper = nullptr;
  ui::TLabel* LongLengthLabel = nullptr;
  TStepper* LongLengthStepper = nullptr;
  ui::TShape* Divider1 = nullptr;
  ui::TLabel* EyeHeading = nullptr;
  TToggle* EyeToggle = nullptr;
  ui::TLabel* EyeEveryLabel = nullptr;
  TStepper* EyeEveryStepper = nullptr;
  ui::TLabel* EyeLengthLabel = nullptr;
  TStepper* EyeLengthStepper = nullptr;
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
  void Changed(ui::TObject* Sender);
  bool Showing_ = false;  // Refresh is setting the controls: their changes are not the user's
};
