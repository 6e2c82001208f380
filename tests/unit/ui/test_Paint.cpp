// Painting: the form's colour and OnPaint, then each visible control clipped to its box in
// its own coordinates; label and shape painting; recorded texts; repaint requests.
#include <gtest/gtest.h>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;
using ui::headless::TPaintResult;

namespace {

constexpr TColor kBack = HexColor(0x0F172A), kRed = HexColor(0xFF0000), kGreen = HexColor(0x00FF00),
                 kBlue = HexColor(0x0000FF);

// A control that floods far beyond its own box, to show the clip.
struct TFlood : TGraphicControl {
  TFlood(TForm* f, TRect box, TColor c) : TGraphicControl(f), colour(c) {
    SetParent(f);
    SetBounds(box.Left, box.Top, box.Width(), box.Height());
  }
  void Paint() override {
    Canvas().Brush.Color = colour;
    Canvas().FillRect({-1000, -1000, 1000, 1000});
    seenClip = Canvas().ClipRect();
  }
  TColor colour;
  TRect seenClip;
};

struct PaintFixture : ::testing::Test {
  Session s;
  TForm* form = new TForm(Application);
  void SetUp() override {
    form->SetColor(kBack);
    form->SetClientSize(100, 60);
  }
};

TEST_F(PaintFixture, FormPaintsThenControlsInOrderEachClippedToItsBox) {
  form->OnPaint = [&](TObject*) {
    form->Canvas().Brush.Color = kBlue;
    form->Canvas().FillRect({0, 0, 100, 10});
  };
  auto* red = new TFlood(form, Bounds(10, 5, 30, 20), kRed);
  auto* green = new TFlood(form, Bounds(30, 15, 30, 20), kGreen);  // later: on top
  auto* hidden = new TFlood(form, Bounds(0, 40, 100, 20), kBlue);
  hidden->SetVisible(false);

  const TPaintResult p = s.Paint(*form);
  EXPECT_EQ(p.PixelAt(5, 5), kBlue);     // the form's own paint
  EXPECT_EQ(p.PixelAt(12, 7), kRed);     // red over the form's band
  EXPECT_EQ(p.PixelAt(35, 20), kGreen);  // green over red
  EXPECT_EQ(p.PixelAt(9, 20), kBack);    // red kept inside its box
  EXPECT_EQ(p.PixelAt(60, 20), kBack);   // green's box is half-open
  EXPECT_EQ(p.PixelAt(50, 50), kBack);   // the hidden control is not painted
  EXPECT_EQ(red->seenClip, Bounds(0, 0, 30, 20));  // in the control's own coordinates

  // A partial update paints only what meets it, and clips the controls to it.
  const TPaintResult part = s.PaintRect(*form, {35, 0, 45, 30});
  ASSERT_EQ(part.Width, 10);
  EXPECT_EQ(part.PixelAt(0, 0), kBlue);
  EXPECT_EQ(part.PixelAt(2, 10), kRed);
  EXPECT_EQ(part.PixelAt(2, 20), kGreen);
  EXPECT_EQ(green->seenClip, Bounds(5, 0, 10, 15));
}

TEST_F(PaintFixture, LabelRecordsItsTextInItsBoxWithItsFontAndDirection) {
  form->Font.Size = 10;
  form->Font.Color = HexColor(0xE2E8F0);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(20, 10, 60, 30);
  label->SetCaption("Focus");
  label->Layout = tlCenter;
  label->Alignment = taRightJustify;
  label->BiDiMode = bdRightToLeft;

  const TPaintResult p = s.Paint(*form);
  const auto* t = p.FindText("Focus");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Box, Bounds(20, 10, 60, 30));
  EXPECT_EQ(t->Font.Height, 13);  // 10 pt at 96 ppi, rounded
  EXPECT_EQ(t->Color, HexColor(0xE2E8F0));
  EXPECT_EQ(t->Pos, (TPoint{20 + 60 - 5 * 13 / 2, 10 + (30 - 13) / 2}));
  EXPECT_TRUE(t->RightToLeft);
  EXPECT_TRUE(t->SingleLine);
  EXPECT_FALSE(t->Clipping);
  EXPECT_FALSE(t->ShowPrefix);
  EXPECT_FALSE(t->FromTextOut);

  // Its own font once ParentFont is off; word wrap turns single line off.
  label->ParentFont = false;
  label->Font.Height = -20;
  label->Font.Style = fsBold;
  label->WordWrap = true;
  label->BiDiMode = bdLeftToRight;
  const TPaintResult cropped = s.PaintControl(*label);
  const auto* own = cropped.FindText("Focus");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Box, Bounds(0, 0, 60, 30));  // control coordinates
  EXPECT_EQ(own->Font.Height, 20);
  EXPECT_EQ(own->Font.Style, fsBold);
  EXPECT_FALSE(own->SingleLine);
  EXPECT_FALSE(own->RightToLeft);
}

TEST_F(PaintFixture, FontSizeFollowsThePixelDensity) {
  s.SetPixelsPerInch(144);
  TFont f;
  f.Size = 9;
  EXPECT_EQ(PixelHeight(f), 18);
  f.Size = 10;
  EXPECT_EQ(PixelHeight(f), 20);
  s.SetPixelsPerInch(120);
  f.Size = 9;
  EXPECT_EQ(PixelHeight(f), 15);  // 13.5 rounds away from zero
}

TEST_F(PaintFixture, TextOutAndMetricsFollowTheFixedRules) {
  form->OnPaint = [&](TObject*) {
    TCanvas& c = form->Canvas();
    c.Font.Height = 20;
    EXPECT_EQ(c.TextWidth("Ag"), 20);
    EXPECT_EQ(c.TextWidth("ë ا"), 30);  // three code points
    EXPECT_EQ(c.TextHeight(""), 20);
    c.TextStyle.RightToLeft = true;
    c.TextOut(5, 6, "12:34");
    c.TextOut(500, 6, "off the window");  // cannot show: not recorded
  };
  const TPaintResult p = s.Paint(*form);
  ASSERT_EQ(p.Texts.size(), 1u);
  EXPECT_EQ(p.Texts[0].Box, Bounds(5, 6, 50, 20));
  EXPECT_TRUE(p.Texts[0].FromTextOut);
  EXPECT_TRUE(p.Texts[0].RightToLeft);
  // Outside a paint the canvas still measures.
  form->Font.Height = 10;
  EXPECT_EQ(form->Canvas().TextWidth("abcd"), 20);
}

TEST_F(PaintFixture, ShapeFillsWithItsBrushAndFramesWithItsPen) {
  auto* shape = new TShape(form);
  shape->SetParent(form);
  shape->SetBounds(10, 10, 20, 10);
  shape->Brush.Color = kGreen;
  shape->Pen.Color = kRed;
  const TPaintResult p = s.PaintControl(*shape);
  EXPECT_EQ(p.PixelAt(0, 0), kRed);
  EXPECT_EQ(p.PixelAt(19, 9), kRed);
  EXPECT_EQ(p.PixelAt(10, 9), kRed);
  EXPECT_EQ(p.PixelAt(1, 1), kGreen);
  EXPECT_EQ(p.PixelAt(18, 8), kGreen);
}

TEST_F(PaintFixture, ControlRepaintRequestsReachTheWindowOnlyOnceItExists) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(10, 10, 30, 10);
  label->SetCaption("a");  // no window yet: nothing to do
  form->Show();
  s.ClearInvalidations(*form);
  label->SetCaption("b");
  label->SetCaption("b");  // unchanged: no request
  label->SetBounds(20, 10, 30, 10);
  const auto info = s.Info(*form);
  EXPECT_EQ(info.RectInvalidations,
            (std::vector<TRect>{Bounds(10, 10, 30, 10), Bounds(10, 10, 30, 10), Bounds(20, 10, 30, 10)}));
  EXPECT_EQ(info.RectInvalidationErase, (std::vector<bool>{false, false, false}));
}

TEST(Bitmap, DrawnOntoAFormAsOneOpaqueBlit) {
  Session s;
  auto* form = new TForm(Application);
  form->SetClientSize(40, 40);
  TBitmap bmp;
  bmp.SetSize(10, 10);
  bmp.Canvas().Brush.Color = kGreen;
  bmp.Canvas().FillRect({2, 2, 10, 10});
  bmp.Canvas().TextOut(0, 0, "ignored");
  form->OnPaint = [&](TObject*) { form->Canvas().Draw(30, 30, bmp); };
  const TPaintResult p = s.Paint(*form);
  EXPECT_EQ(p.PixelAt(30, 30), 0u);  // a new bitmap is black
  EXPECT_EQ(p.PixelAt(33, 33), kGreen);
  EXPECT_EQ(p.PixelAt(39, 39), kGreen);
  EXPECT_TRUE(p.Texts.empty());
}

}  // namespace
