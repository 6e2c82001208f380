// The History page: its controls show the main window's history (THistoryRecorder) and
// hand the user's commands to it; the chart follows every new row while the page exists.
#include "app/uHistoryPage.h"

#include "app/uMain.h"
#include "app/uRhythmForm.h"
#include "draw/uPalette.h"

// Builds the page's controls, sends their events to the main window and pulls that window's state
// back into them. Make creates the controls and hooks the history callback, which then runs
// Refresh to read the setting, the current local day and the totals afresh. Captions and direction
// come from ApplyLanguage and positions from Layout, and both need Make to have run, since the
// control pointers are null before it. The callback captures this page, so it must not outlive it.
THistoryPage::~THistoryPage() {
  // The main window outlives this page's window: it stops telling a page that is gone.
  if (Form_) Form_->Main().OnHistoryChange = nullptr;
}

TStr THistoryPage::Title() const { return sPageHistory; }

void THistoryPage::Make(TRhythmForm& Form) {
  TMainForm& main = Form.Main();
  KeepToggle = Form.MakeToggle();
  KeepToggle->OnChange = [this](ui::TObject*) { Form_->Main().SetKeepHistory(KeepToggle->Checked()); };
  ViewSelector = new TSegmented(&Form);
  ViewSelector->SetParent(&Form);
  ViewSelector->BackColor = palette::kBackground;
  ViewSelector->OnChange = [this](ui::TObject*) {
    Chart->SetView(ViewSelector->ItemIndex() == 1 ? hvMonth : hvWeek);
  };
  Chart = new THistoryChart(&Form);
  Chart->SetParent(&Form);
  Chart->ParentFont = false;
  Chart->Font = Form.Font;
  OpenButton = new TFlatButton(&Form);
  OpenButton->SetParent(&Form);
  OpenButton->Style = fbOutline;
  OpenButton->BackColor = palette::kBackground;
  OpenButton->OnClick = [this](ui::TObject*) { Form_->Main().OpenHistoryFile(); };
  ClearButton = new TFlatButton(&Form);
  ClearButton->SetParent(&Form);
  ClearButton->Style = fbQuiet;
  ClearButton->BackColor = palette::kBackground;
  ClearButton->OnClick = [this](ui::TObject*) { Form_->Main().ClearHistory(); };
  main.OnHistoryChange = [this] { Refresh(); };
  // Comes last because Refresh uses the toggle, the chart and the open button made above; it also
  // reads Form_, which must be set by now.
  Refresh();
}

void THistoryPage::ApplyLanguage() {
  KeepToggle->SetCaption(Tr(sKeepHistory));
  ViewSelector->SetItems({Tr(sWeekView), Tr(sMonthView)});
  // Only a selector without a selection is put on the week view, so a choice still standing after
  // SetItems is kept.
  if (ViewSelector->ItemIndex() < 0) ViewSelector->SetItemIndex(0);
  ViewSelector->AccessibleName = Tr(sPageHistory);
  OpenButton->SetCaption(Tr(sOpenHistory));
  ClearButton->SetCaption(Tr(sClearHistory));
  for (ui::TControl* c : Controls()) Form_->SetDirection(c);
  Chart->SetRightToLeft(Form_->RtlLayout());
  Chart->SetPixelsPerInch(Form_->Scale(96));
  Chart->Refresh();
}

void THistoryPage::Layout(const ui::TRect& A) {
  const int x = A.Left, w = A.Width(), y = A.Top;
  TRhythmForm& f = *Form_;
  f.PlaceControl(KeepToggle, x, y, w, 30);
  f.PlaceControl(ViewSelector, x, y + 42, 200, 30);
  f.PlaceControl(Chart, x, y + 84, w, 300);
  f.PlaceControl(OpenButton, x, y + 398, (w - 12) / 2, 36);
  // The halves leave a gap of 12: with w 400 each button is 194 wide and this one starts at 206.
  f.PlaceControl(ClearButton, x + (w + 12) / 2, y + 398, (w - 12) / 2, 36);
  Chart->SetPixelsPerInch(f.Scale(96));
}

std::vector<ui::TControl*> THistoryPage::Controls() const {
  return {KeepToggle, ViewSelector, Chart, OpenButton, ClearButton};
}

void THistoryPage::Refresh() {
  TMainForm& main = Form_->Main();
  const bool keep = main.Settings().KeepHistory;
  KeepToggle->SetChecked(keep);
  const THistoryNow now = TMainForm::HistoryNow();
  Chart->SetKeeping(keep);
  // The offset is added before the day is taken: 23:30 UTC at offset 3600 is already the next
  // local day.
  Chart->SetToday(HistoryDayOf(now.Utc + now.Offset));
  Chart->SetDays(main.HistoryDays());
  OpenButton->SetEnabled(keep);
}

void THistoryPage::Shown(bool Chosen) {
  if (Chosen) Refresh();
}
