// The parts both custom-drawn windows are made of: density, fonts and the shared controls.
#include "app/uFormParts.h"

#include <algorithm>
#include <vector>

#include "draw/uPalette.h"
#include "ui/Numeric.h"
#include "ui/Screen.h"

// Lays the windows out at one density and builds their controls in one look. WindowPixelsPerInch
// takes a monitor's work area and lets FittingPixelsPerInch lower the screen's density until the
// scaled design fits. The same result has to go to ScaleDesign for lengths and to SetFontPointsAt
// for texts, so that both shrink together.
int ScaleDesign(int V, int Ppi) { return Ppi == 96 ? V : int(ui::MulDivRound(V, Ppi, 96)); }

int FittingPixelsPerInch(int ScreenPpi, ui::TSize Design, ui::TSize Frame, const ui::TRect& WorkArea) {
  auto fits = [&](int Ppi) {
    return ScaleDesign(Design.Width, Ppi) + Frame.Width <= WorkArea.Width() &&
           ScaleDesign(Design.Height, Ppi) + Frame.Height <= WorkArea.Height();
  };
  if (ScreenPpi <= 96 || fits(ScreenPpi)) return ScreenPpi;
  // Goes down one by one, so the first hit is the largest that fits: a design 700 high with a
  // frame of 40 in a work area 1040 high drops from 144 to 137 (999 + 40).
  int ppi = ScreenPpi - 1;
  while (ppi > 96 && !fits(ppi)) --ppi;
  return ppi;
}

int WindowPixelsPerInch(const ui::TForm& Form, ui::TSize Design) {
  const std::vector<ui::TMonitor> monitors = ui::Screen->Monitors();
  auto home = std::find_if(monitors.begin(), monitors.end(), [](const ui::TMonitor& M) { return M.Primary; });
  // With no primary monitor the first one stands in; an empty list leaves the screen's density
  // unfitted.
  if (home == monitors.end()) home = monitors.begin();
  const int screenPpi = ui::Screen->PixelsPerInch();
  return home == monitors.end() ? screenPpi
                                : FittingPixelsPerInch(screenPpi, Design, Form.FrameSize(), home->WorkareaRect);
}

void SetFontPointsAt(ui::TFont& Target, int SizePt, int Ppi) {
  Target.Size = SizePt;
  Target.Height = Ppi == ui::Screen->PixelsPerInch() ? 0 : int(ui::MulDivRound(SizePt, Ppi, 72));
}

void SetUpFormLabel(ui::TForm& Form, ui::TLabel* Label, ui::TColor Color, int SizePt, int Ppi, bool Bold) {
  Label->SetParent(&Form);
  Label->Layout = ui::tlCenter;
  Label->WordWrap = false;
  Label->ParentFont = false;
  // Assigned whole before the size, colour and style below, which it would otherwise overwrite.
  Label->Font = Form.Font;
  SetFontPointsAt(Label->Font, SizePt, Ppi);
  Label->Font.Color = Color;
  Label->Font.Style = Bold ? ui::fsBold : 0;
}

TStepper* MakeFormStepper(ui::TForm& Form, const TSettingRow& Row, int32_t MinValue) {
  auto* s = new TStepper(&Form);
  s->SetParent(&Form);
  s->MinValue = MinValue;
  s->MaxValue = Row.Max;
  s->Step = Row.Step;
  s->BackColor = palette::kBackground;
  return s;
}

TToggle* MakeFormToggle(ui::TForm& Form) {
  auto* t = new TToggle(&Form);
  t->SetParent(&Form);
  t->BackColor = palette::kBackground;
  return t;
}
