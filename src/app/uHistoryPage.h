// The second window's History page: "Keep a history", the chart of the last 7 days or 5
// weeks with its selector, and the commands to open the history file and to clear it.
#pragma once
#include "app/uHistoryChart.h"
#include "app/uWindowPage.h"
#include "draw/uWidgets.h"

class THistoryPage : public TWindowPage {
 public:
  ~THistoryPage() override;
  TStr Title() const override;
  void ApplyLanguage() override;
  void Layout(const ui::TRect& Area) override;
  std::vector<ui::TControl*> Controls() const override;
  void Refresh() override;
  void Shown(bool Chosen) override;

  // The page's controls; owned by the form as components.
  TToggle* KeepToggle = nullptr;
  TSegmented* ViewSelector = nullptr;
  THistoryChart* Chart = nullptr;
  TFlatButton* OpenButton = nullptr;
  TFlatButton* ClearButton = nullptr;

 protected:
  void Make(TRhythmForm& Form) override;
};
