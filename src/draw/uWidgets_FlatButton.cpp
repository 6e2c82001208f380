// TFlatButton: a borderless rounded push button in the accent, outline or quiet style.
// Two independent flags: Hover (enter sets, leave clears) and Pressed (a left press sets,
// any release, leaving, or the press ending without a release clears). The click itself
// is the toolkit's: left press and release inside the button raise OnClick. Focused, Space
// and Enter press it (once for a key held down).
#include "draw/uScheme.h"
#include "draw/uWidgets.h"

using ui::TColor;

namespace {
constexpr TColor kTeal = palette::kTeal;
constexpr TColor kTealLight = palette::kTealPale;
constexpr TColor kTealRest = palette::kTealBright;
constexpr TColor kAccentText = palette::kTextOnAccent;
constexpr TColor kBackground = palette::kBackground;
constexpr TColor kTrack = palette::kSurface;
constexpr TColor kLine = palette::kOutline;
constexpr TColor kLineHover = palette::kOutlineHover;
constexpr TColor kText = palette::kText;
constexpr TColor kMuted = palette::kTextMuted;
constexpr TColor kDisabledText = palette::kTextFaint;

struct TButtonLook {
  TColor fill;
  bool outlined;
  TColor outline;
  TColor caption;
};

// High contrast: faces and outlines in the button colours, the highlight while pointed at,
// held or for the accent button, grey text when disabled.
TButtonLook HighContrastLook(const TInks& Ink, TFlatButtonStyle Style, bool Enabled, bool Hover,
                             bool Pressed) {
  const ui::TSystemColors& s = Ink.System();
  if (!Enabled) return {Style == fbQuiet ? s.Window : s.ButtonFace, Style != fbQuiet, s.GrayText, s.GrayText};
  if (Pressed || Hover || Style == fbAccent) return {s.Highlight, false, 0, s.HighlightText};
  if (Style == fbQuiet) return {s.Window, false, 0, s.WindowText};
  return {s.ButtonFace, true, s.ButtonText, s.ButtonText};
}

TButtonLook LookOf(TFlatButtonStyle Style, bool Enabled, bool Hover, bool Pressed, TColor Back) {
  if (!Enabled) return {Style == fbQuiet ? Back : kTrack, false, 0, kDisabledText};
  switch (Style) {
    case fbAccent:
      return {Pressed ? kTeal : Hover ? kTealLight : kTealRest, false, 0, kAccentText};
    case fbQuiet:
      return Hover ? TButtonLook{kTrack, false, 0, kText} : TButtonLook{Back, false, 0, kMuted};
    case fbOutline:
    default:
      if (Pressed) return {kBackground, true, Hover ? kLineHover : kLine, kText};
      if (Hover) return {LerpColor(kTrack, kLine, 0.5), true, kLineHover, kText};
      return {kTrack, true, kLine, kText};
  }
}
}  // namespace

TFlatButton::TFlatButton(ui::TComponent* AOwner) : ui::TGraphicControl(AOwner) {
  Cursor = ui::crHandPoint;
  SetBounds(0, 0, 116, 40);
  TabStop = true;
}

void TFlatButton::SetCaption(const std::string& Text) {
  const bool changed = Caption_ != Text;
  Caption_ = Text;
  Invalidate();
  if (changed) NotifyAccessible(ui::aeNameChange);
}

bool TFlatButton::KeyDown(ui::TKey Key, ui::TShiftState Shift) {
  if ((Key != ui::kKeySpace && Key != ui::kKeyReturn) || (Shift & (ui::ssCtrl | ui::ssAlt)))
    return false;
  if (!(Shift & ui::ssRepeat)) Click();
  return true;
}

void TFlatButton::Describe(ui::TAccessibleInfo& Info) const {
  ui::TGraphicControl::Describe(Info);
  Info.Role = ui::arPushButton;
  Info.Name = Caption_;
  if (Parent()) Info.DefaultAction = Parent()->AccessibleActions.Press;
}

bool TFlatButton::DoDefaultAction() {
  Click();
  return true;
}

void TFlatButton::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != ui::mbLeft) return;
  Pressed_ = true;
  Invalidate();
}

void TFlatButton::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  Pressed_ = false;
  Invalidate();
  ui::TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TFlatButton::MouseCaptureLost() {
  ui::TGraphicControl::MouseCaptureLost();
  Pressed_ = false;
  Invalidate();
}

void TFlatButton::MouseEnter() {
  ui::TGraphicControl::MouseEnter();
  Hover_ = true;
  Invalidate();
}

void TFlatButton::MouseLeave() {
  ui::TGraphicControl::MouseLeave();
  Hover_ = false;
  Pressed_ = false;
  Invalidate();
}

void TFlatButton::Paint() {
  const int W = Width(), H = Height();
  const double radius = H * 0.3;  // follows the height, which the window has already scaled
  const TInks ink = TInks::Current();
  const TButtonLook look = ink.HighContrast()
                               ? HighContrastLook(ink, Style, Enabled(), Hover_, Pressed_)
                               : LookOf(Style, Enabled(), Hover_, Pressed_, BackColor);
  ui::TCanvas& canvas = Canvas();
  {
    TAAImage img(W, H);  // freed at the end of this block, also when drawing throws
    img.Clear(ink(BackColor));
    if (look.outlined) {
      img.FillRoundRect(0, 0, W, H, radius, look.outline, 1.0);
      img.FillRoundRect(1, 1, W - 2, H - 2, radius - 1, look.fill, 1.0);  // a 1-pixel ring remains
    } else {
      img.FillRoundRect(0, 0, W, H, radius, look.fill, 1.0);
    }
    if (FocusCueShown())
      DrawFocusRing(img, 0, 0, W, H, radius, ink(palette::kFocusRing), ink(BackColor));
    img.DrawTo(canvas, 0, 0);
  }

  canvas.Brush.Style = ui::bsClear;
  canvas.Font = EffectiveFont();
  canvas.Font.Quality = ui::fqAntialiased;
  if (Style == fbAccent) canvas.Font.Style |= ui::fsBold;
  canvas.Font.Color = look.caption;
  const int sink = Pressed_ ? 1 : 0;  // the caption sinks by a pixel while held
  DrawTextInRect(canvas, ui::TRect{0, sink, W, H + sink}, Caption_, ui::taCenter, RightToLeft);
}
