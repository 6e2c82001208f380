// The parts the settings window and the rhythm window are both made of: the density their
// 96-dpi design is scaled to, their fonts at it, and their labels, steppers and toggles, each
// put on the form with the windows' look. Placing them mirrored is uMirror.h's.
#pragma once
#include <cstdint>

#include "app/uSettings.h"
#include "draw/uWidgets.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/Graphics.h"
#include "ui/Types.h"

// The density a window is laid out for (pixels per inch, 96 = 100 %): the screen's own, or
// when the window (design client size at 96 dpi, plus the frame) would not fit the work area
// at it, the largest density from 96 up that fits; 96 when none does. A screen below 96 dpi
// keeps its own. Pure.
int FittingPixelsPerInch(int ScreenPpi, ui::TSize Design, ui::TSize Frame, const ui::TRect& WorkArea);
// The density Form is laid out at: the screen's, or the largest that fits a client area of
// Design and Form's frame into the work area of the monitor it opens on (the primary one,
// where poScreenCenter puts it).
int WindowPixelsPerInch(const ui::TForm& Form, ui::TSize Design);

// A length of the design (at 96 dpi) at Ppi.
int ScaleDesign(int V, int Ppi);
// Target's size in points at Ppi: at the screen's own density the platform converts points
// itself; scaled down to fit, the height follows the layout instead, or the texts would
// outgrow their boxes.
void SetFontPointsAt(ui::TFont& Target, int SizePt, int Ppi);

// Puts Label on Form as the windows' labels are: one line, centred vertically, in Form's font
// at SizePt (at Ppi), in Color, bold or not.
void SetUpFormLabel(ui::TForm& Form, ui::TLabel* Label, ui::TColor Color, int SizePt, int Ppi, bool Bold);
// A stepper on Form over Row's range from MinValue, in Row's steps, on the window's ground.
TStepper* MakeFormStepper(ui::TForm& Form, const TSettingRow& Row, int32_t MinValue);
// A switch on Form, on the window's ground.
TToggle* MakeFormToggle(ui::TForm& Form);
