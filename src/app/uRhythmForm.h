// The rhythm window: a second custom-drawn window beside the settings window, with a page
// selector at the top and one page at a time below it (uWindowPage.h). Its lengths are
// designed at 96 dpi and scaled like the settings window's, mirrored right to left in
// Arabic; Esc and the close button hide it. Owned by TMainForm as a component.
#pragma once
#include <memory>
#include <vector>

#include "app/uSettings.h"
#include "app/uWindowPage.h"
#include "draw/uWidgets.h"
#include "ui/Controls.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"

class TMainForm;

class TRhythmForm : public ui::TForm {
 public:
  // The page area, in design pixels at 96 dpi.
  static constexpr int kMargin = 24;
  static constexpr int kPageWidth = 372;
  static constexpr int kPageHeight = 500;

  TRhythmForm(TMainForm& Main);
  ~TRhythmForm() override;

  TMainForm& Main() const { return Main_; }
  TSegmented* PageSelector = nullptr;  // owned as a component; shown with two pages or more
  const std::vector<std::unique_ptr<TWindowPage>>& Pages() const { return Pages_; }
  int PageIndex() const { return PageIndex_; }
  void SelectPage(int Index);

  // Texts, directions and layout, again after a language change.
  void ApplyLanguage();
  // The settings or the scheduler's state changed: every page shows them again.
  void Refresh();
  // Shows the window in front, on its current page.
  void ShowInFront();

  // --- helpers for pages: lengths are design pixels at 96 dpi ---
  int Scale(int V) const;
  bool RtlLayout() const { return Rtl_; }
  ui::TLabel* MakeLabel(ui::TColor Color, int SizePt, bool Bold);
  // A stepper with the field's range (from its least "on" value) and step.
  TStepper* MakeStepper(int32_t TSettings::*Field);
  TToggle* MakeToggle();
  ui::TShape* MakeDivider();
  void PlaceControl(ui::TControl* Control, int X, int Y, int W, int H);
  void PlaceLabel(ui::TLabel* Label, int X, int Y, int W, int H);
  // Shows and mirrors a control of the pages' kinds for the current direction.
  void SetDirection(ui::TControl* Control);
  // The settings with one change made, saved and applied as the settings window's are.
  void ChangeSettings(const TSettings& Next);
  // A font size in points at the layout's density.
  void SetFontPoints(ui::TFont& Target, int SizePt) const;

 private:
  void LayoutPages();
  void ShowPageControls();
  void FormKeyDown(ui::TObject* Sender, ui::TKey& Key, ui::TShiftState Shift);
  void ApplyColours();
  // A page's segment in the selector and back (the same mapping both ways): mirrored right
  // to left.
  int SlotOf(int Index) const;

  struct TLabelColour {
    ui::TLabel* Label;  // not owned: a component of this form
    ui::TColor Colour;  // its palette colour
  };
  std::vector<TLabelColour> Labels_;
  std::vector<ui::TShape*> Dividers_;  // not owned
  TMainForm& Main_;
  std::vector<std::unique_ptr<TWindowPage>> Pages_;
  int PageIndex_ = 0;
  bool Rtl_ = false;
  int ScalePpi_ = 96;
};
