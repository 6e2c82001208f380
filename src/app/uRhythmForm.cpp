// The rhythm window's frame: its properties, the page selector, the pages' area, scaling
// and mirroring, and the helpers the pages build their controls with.
#include "app/uRhythmForm.h"

#include <algorithm>

#include "app/uMain.h"
#include "app/uMirror.h"
#include "draw/uPalette.h"
#include "draw/uScheme.h"
#include "lang/uLang.h"
#include "ui/Numeric.h"

namespace {
constexpr ui::TColor kWindowBack = palette::kBackground;
constexpr ui::TColor kText = palette::kText;
constexpr ui::TColor kDivider = palette::kSurface;
constexpr int kSelectorTop = 16, kSelectorHeight = 34;
// The page area's top: below the selector, or at the top margin with one page alone.
int PageTop(size_t Pages) { return Pages > 1 ? kSelectorTop + kSelectorHeight + 18 : 16; }
ui::TSize DesignClient(size_t Pages) {
  return {TRhythmForm::kPageWidth + 2 * TRhythmForm::kMargin,
          PageTop(Pages) + TRhythmForm::kPageHeight + 8};
}
}  // namespace

TRhythmForm::TRhythmForm(TMainForm& Main) : ui::TForm(&Main), Main_(Main) {
  SetBorderStyle(ui::bsSingle);
  SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
  SetPosition(ui::poScreenCenter);
  SetColor(kWindowBack);
  SetDoubleBuffered(true);
  Pages_ = MakeWindowPages(Main);
  // Laid out like the settings window: at the screen's density, or the largest that fits
  // the work area of the monitor it opens on.
  const ui::TSize design = DesignClient(Pages_.size());
  ScalePpi_ = WindowPixelsPerInch(*this, design);
  SetFontPoints(Font, 10);
  Font.Color = kText;
  SetClientSize(Scale(design.Width), Scale(design.Height));
  EscapeCloses = true;  // a close hides a form that is not the main one
  OnKeyDown = [this](ui::TObject* S, ui::TKey& K, ui::TShiftState Sh) { FormKeyDown(S, K, Sh); };

  PageSelector = new TSegmented(this);
  PageSelector->SetParent(this);
  PageSelector->BackColor = kWindowBack;
  PageSelector->SetVisible(Pages_.size() > 1);
  PageSelector->OnChange = [this](ui::TObject*) { SelectPage(SlotOf(PageSelector->ItemIndex())); };
  for (auto& page : Pages_) page->Build(*this);
  OnDisplayChange = [this](ui::TObject*) { ApplyColours(); };
  ApplyColours();
  ApplyLanguage();
}

TRhythmForm::~TRhythmForm() {
  // The pages only borrow their controls; the components go while the pages still exist.
  DestroyComponents();
}

int TRhythmForm::Scale(int V) const { return ScaleDesign(V, ScalePpi_); }

void TRhythmForm::SetFontPoints(ui::TFont& Target, int SizePt) const { SetFontPointsAt(Target, SizePt, ScalePpi_); }

ui::TLabel* TRhythmForm::MakeLabel(ui::TColor Color, int SizePt, bool Bold) {
  auto* l = new ui::TLabel(this);
  SetUpFormLabel(*this, l, TInks::Current()(Color), SizePt, ScalePpi_, Bold);
  Labels_.push_back({l, Color});
  return l;
}

TStepper* TRhythmForm::MakeStepper(int32_t TSettings::*Field) {
  const TSettingRow& row = SettingRowOf(Field);
  return MakeFormStepper(*this, row, std::max(row.Min, row.OnMin));  // off is the switch beside it, not a value
}

TToggle* TRhythmForm::MakeToggle() { return MakeFormToggle(*this); }

ui::TShape* TRhythmForm::MakeDivider() {
  auto* d = new ui::TShape(this);
  d->SetParent(this);
  const TInks ink = TInks::Current();
  d->Brush.Color = d->Pen.Color = ink.HighContrast() ? ink.System().ButtonText : kDivider;
  d->Brush.Style = ui::bsSolid;
  Dividers_.push_back(d);
  return d;
}

void TRhythmForm::ApplyColours() {
  // The palette's colours, or the system's while high contrast is on, as in the settings
  // window; run again when the display settings change.
  const TInks ink = TInks::Current();
  SetColor(ink(kWindowBack));
  Font.Color = ink(kText);
  for (const TLabelColour& l : Labels_) l.Label->Font.Color = ink(l.Colour);
  for (ui::TShape* d : Dividers_)
    d->Brush.Color = d->Pen.Color = ink.HighContrast() ? ink.System().ButtonText : kDivider;
  Invalidate();
}

void TRhythmForm::PlaceControl(ui::TControl* Control, int X, int Y, int W, int H) {
  PlaceMirrored(Control, Scale(X), Scale(Y), Scale(W), Scale(H), ClientWidth(), Rtl_);
}

void TRhythmForm::PlaceLabel(ui::TLabel* Label, int X, int Y, int W, int H) {
  PlaceControl(Label, X, Y, W, H);
  SetLabelDirection(Label, Rtl_);
}

void TRhythmForm::SetDirection(ui::TControl* C) {
  if (auto* s = dynamic_cast<TStepper*>(C)) s->RightToLeft = Rtl_;
  else if (auto* t = dynamic_cast<TToggle*>(C)) t->RightToLeft = Rtl_;
  else if (auto* b = dynamic_cast<TFlatButton*>(C)) b->RightToLeft = Rtl_;
  else if (auto* d = dynamic_cast<TDayRow*>(C)) d->RightToLeft = Rtl_;
  C->Invalidate();
}

void TRhythmForm::ChangeSettings(const TSettings& Next) { Main_.ChangeSettings(Next); }

void TRhythmForm::ApplyLanguage() {
  Rtl_ = IsRightToLeft();
  BiDiMode = Rtl_ ? ui::bdRightToLeft : ui::bdLeftToRight;
  SetCaption(Tr(sRhythmTitle));
  AccessibleActions = {Tr(sActPress), Tr(sActCheck), Tr(sActUncheck), Tr(sActJump), Tr(sActSelect)};
  std::vector<std::string> titles;
  for (auto& page : Pages_) titles.push_back(Tr(page->Title()));
  // Tabs read in the language's direction: right to left, the first page is the rightmost
  // (the selector itself keeps its items left to right, so they are given reversed).
  if (Rtl_) std::reverse(titles.begin(), titles.end());
  PageSelector->SetItems(titles);
  PageSelector->SetItemIndex(SlotOf(PageIndex_));
  PageSelector->AccessibleName = Tr(sRhythmTitle);
  for (auto& page : Pages_) page->ApplyLanguage();
  LayoutPages();
  Refresh();
  Invalidate();
}

void TRhythmForm::LayoutPages() {
  PlaceControl(PageSelector, kMargin, kSelectorTop, kPageWidth, kSelectorHeight);
  const int top = PageTop(Pages_.size());
  for (auto& page : Pages_) page->Layout({kMargin, top, kMargin + kPageWidth, top + kPageHeight});
  ShowPageControls();
}

void TRhythmForm::ShowPageControls() {
  for (size_t i = 0; i < Pages_.size(); ++i)
    for (ui::TControl* c : Pages_[i]->Controls()) c->SetVisible(int(i) == PageIndex_);
}

void TRhythmForm::SelectPage(int Index) {
  if (Index < 0 || Index >= int(Pages_.size()) || Index == PageIndex_) return;
  Pages_[size_t(PageIndex_)]->Shown(false);
  PageIndex_ = Index;
  PageSelector->SetItemIndex(SlotOf(Index));
  ShowPageControls();
  Pages_[size_t(Index)]->Shown(true);
  Invalidate();
}

int TRhythmForm::SlotOf(int Index) const {
  return Rtl_ ? int(Pages_.size()) - 1 - Index : Index;
}

void TRhythmForm::Refresh() {
  for (auto& page : Pages_) page->Refresh();
}

void TRhythmForm::ShowInFront() {
  Refresh();
  Show();
  SetWindowState(ui::wsNormal);
  BringToFront();
}

void TRhythmForm::FormKeyDown(ui::TObject*, ui::TKey& Key, ui::TShiftState Shift) {
  // Ctrl+Page Down / Page Up (and Ctrl+Tab) step through the pages, as in a tabbed dialog.
  if (!(Shift & ui::ssCtrl) || Pages_.size() < 2) return;
  const int n = int(Pages_.size());
  if (Key == ui::kKeyPageDown || (Key == ui::kKeyTab && !(Shift & ui::ssShift))) {
    SelectPage((PageIndex_ + 1) % n);
    Key = ui::kKeyNone;
  } else if (Key == ui::kKeyPageUp || (Key == ui::kKeyTab && (Shift & ui::ssShift))) {
    SelectPage((PageIndex_ + n - 1) % n);
    Key = ui::kKeyNone;
  }
}
