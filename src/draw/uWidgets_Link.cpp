// TLinkLabel: a label that opens something when clicked. Focused, Space and Enter click it
// (once for a key held down); the focus ring goes round its text, not its whole box.
#include <algorithm>

#include "draw/uScheme.h"
#include "draw/uWidgets.h"

TLinkLabel::TLinkLabel(ui::TComponent* AOwner) : ui::TLabel(AOwner) {
  Cursor = ui::crHandPoint;
  TabStop = true;
}

bool TLinkLabel::KeyDown(ui::TKey Key, ui::TShiftState Shift) {
  if ((Key != ui::kKeySpace && Key != ui::kKeyReturn) || (Shift & (ui::ssCtrl | ui::ssAlt)))
    return false;
  if (!(Shift & ui::ssRepeat)) Click();
  return true;
}

void TLinkLabel::Describe(ui::TAccessibleInfo& Info) const {
  ui::TLabel::Describe(Info);
  Info.Role = ui::arLink;
  Info.Value = Url;
  Info.State = (Info.State & ~ui::asReadOnly) | ui::asLinked;
  if (Parent()) Info.DefaultAction = Parent()->AccessibleActions.Jump;
}

bool TLinkLabel::DoDefaultAction() {
  Click();
  return true;
}

void TLinkLabel::Paint() {
  if (FocusCueShown()) {
    ui::TCanvas& canvas = Canvas();
    canvas.Font = EffectiveFont();
    const int W = Width(), H = Height();
    const int textWidth = std::min(canvas.TextWidth(Caption()), W);
    int left = 0;
    if (Alignment == ui::taRightJustify) left = W - textWidth;
    else if (Alignment == ui::taCenter) left = (W - textWidth) / 2;
    // A little room on either side of the text, within the label's box.
    const int pad = std::max(H / 4, 3);
    const int x0 = std::max(left - pad, 0), x1 = std::min(left + textWidth + pad, W);
    TAAImage img(x1 - x0, H);  // freed at the end of this block, also when drawing throws
    const TInks ink = TInks::Current();
    img.Clear(ink(BackColor));
    DrawFocusRing(img, 0, 0, x1 - x0, H, H * 0.3, ink(palette::kFocusRing), ink(BackColor));
    img.DrawTo(canvas, x0, 0);
  }
  ui::TLabel::Paint();
}
