// The break screen's drawing on the headless toolkit: the worked geometry, the recorded
// texts with their fonts, colours, boxes and reading direction, the countdown's rounding,
// the skip hint's states, the ring tile's pixels and the caches' life.
#include <gtest/gtest.h>

#include <cstring>

#include "break/uBreak.h"
#include "lang/uLang.h"
#include "ui/headless/Headless.h"

namespace {

using ui::HexColor;
using ui::TColor;
using ui::headless::TPaintResult;
using ui::headless::TTextRecord;

struct TWorked {
  int W, H;
  int CX, CY, R, T;
  double G;
  int S;
  ui::TRect Ring;
  int Title, Digits, Remaining, Tip, Hint, Address;  // font heights
  int TipTop, HintTop, AddressTop;
};

const TWorked kWorked[] = {
    {1920, 1080, 960, 495, 227, 23, 34.5, 275, {685, 220, 1235, 770}, 41, 95, 25, 31, 18, 13, 812, 972, 1031},
    {1366, 768, 683, 352, 161, 16, 24, 195, {488, 157, 878, 547}, 29, 68, 18, 22, 12, 11, 577, 692, 734},
    {2560, 1440, 1280, 660, 302, 30, 45, 364, {916, 296, 1644, 1024}, 55, 127, 34, 42, 24, 18, 1082, 1296, 1375},
    {1080, 1920, 540, 880, 227, 23, 34.5, 275, {265, 605, 815, 1155}, 73, 95, 25, 56, 32, 24, 1250, 1728, 1833},
};

TEST(BreakGeometry, WorkedSizes) {
  for (const TWorked& k : kWorked) {
    const TBreakGeometry g = ComputeBreakGeometry(k.W, k.H);
    EXPECT_EQ(g.CX, k.CX) << k.W << "x" << k.H;
    EXPECT_EQ(g.CY, k.CY) << k.W << "x" << k.H;
    EXPECT_EQ(g.R, k.R) << k.W << "x" << k.H;
    EXPECT_EQ(g.T, k.T) << k.W << "x" << k.H;
    EXPECT_EQ(g.G, k.G) << k.W << "x" << k.H;
    EXPECT_EQ(g.S, k.S) << k.W << "x" << k.H;
    EXPECT_EQ(g.RingRect, k.Ring) << k.W << "x" << k.H;
  }
}

TEST(BreakGeometry, SmallWindowKeepsTheMinimumThickness) {
  const TBreakGeometry g = ComputeBreakGeometry(300, 200);
  EXPECT_EQ(g.R, 42);
  EXPECT_EQ(g.T, 8);  // R / 10 would give 4
  EXPECT_EQ(g.S, 42 + 16 + 2);
}

class BreakPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TipSeed = 3;
    CurrentLanguage = lgEnglish;
    start = session.Now();
  }
  void TearDown() override {
    TipSeed = 0;
    CurrentLanguage = lgEnglish;
  }
  TBreakForm* MakeWindow(int W, int H, int seconds = 300) {
    auto* w = new TBreakForm(ui::Application, {{0, 0, W, H}, {0, 0, W, H}, true, 96}, true);
    w->StartCountdown(seconds, start + ui::SecondsToDays(seconds));
    return w;
  }
  void At(double seconds) { session.SetNow(start + ui::SecondsToDays(seconds)); }
  static const TTextRecord& Find(const TPaintResult& p, const std::string& text) {
    const TTextRecord* r = p.FindText(text);
    if (!r) {
      ADD_FAILURE() << "text not drawn: " << text;
      static const TTextRecord none;
      return none;
    }
    return *r;
  }

  ui::headless::Session session;
  ui::TDateTime start = 0;
};

TEST_F(BreakPaintTest, TextHeightsAndPlacesFollowTheWindowSize) {
  for (const TWorked& k : kWorked) {
    TBreakForm* w = MakeWindow(k.W, k.H);
    const TPaintResult p = session.Paint(*w);
    const std::string size = std::to_string(k.W) + "x" + std::to_string(k.H);
    EXPECT_EQ(w->RingRect, k.Ring) << size;
    const TTextRecord& title = Find(p, "Time for a break");
    EXPECT_EQ(title.Font.Height, k.Title) << size;
    EXPECT_EQ(title.Box.Top, k.CY - k.R - k.T - 2 * k.Title) << size;
    const TTextRecord& digits = Find(p, "5:00");
    EXPECT_EQ(digits.Font.Height, k.Digits) << size;
    const TTextRecord& remaining = Find(p, "remaining");
    EXPECT_EQ(remaining.Font.Height, k.Remaining) << size;
    EXPECT_EQ(remaining.Box.Top, k.CY + k.Digits / 2 - k.Digits / 10) << size;
    const TTextRecord& tip = Find(p, TipText(3));
    EXPECT_EQ(tip.Font.Height, k.Tip) << size;
    EXPECT_EQ(tip.Box.Top, k.TipTop) << size;
    const TTextRecord& hint = Find(p, Tr(sUnlockAuto));
    EXPECT_EQ(hint.Font.Height, k.Hint) << size;
    EXPECT_EQ(hint.Box.Top, k.HintTop) << size;
    const TTextRecord& address = Find(p, MakerSiteHost);
    EXPECT_EQ(address.Font.Height, k.Address) << size;
    EXPECT_EQ(address.Box.Top, k.AddressTop) << size;
    delete w;
  }
}

TEST_F(BreakPaintTest, TextsHaveTheirFontsColoursAndBoxes) {
  TBreakForm* w = MakeWindow(1920, 1080);
  const TPaintResult p = session.Paint(*w);
  ASSERT_EQ(p.Texts.size(), 6u);
  struct { std::string Text; TColor Color; int Top, Height; } lines[] = {
      {"Time for a break", HexColor(0xCBD5E1), 163, 41},
      {"remaining", HexColor(0x94A3B8), 533, 25},
      {TipText(3), HexColor(0xE2E8F0), 812, 31},
      {"Your screen will unlock automatically", HexColor(0x94A3B8), 972, 18},
      {MakerSiteHost, HexColor(0x64748B), 1031, 13},
  };
  for (const auto& l : lines) {
    const TTextRecord& r = Find(p, l.Text);
    EXPECT_EQ(r.Color, l.Color) << l.Text;
    EXPECT_EQ(r.Box, (ui::TRect{0, l.Top, 1920, l.Top + l.Height})) << l.Text;
    EXPECT_EQ(r.Alignment, ui::taCenter) << l.Text;
    EXPECT_EQ(r.Layout, ui::tlCenter) << l.Text;
    EXPECT_TRUE(r.SingleLine) << l.Text;
    EXPECT_FALSE(r.Clipping) << l.Text;
    EXPECT_FALSE(r.RightToLeft) << l.Text;
    EXPECT_FALSE(r.FromTextOut) << l.Text;
    EXPECT_EQ(r.Font.Style, 0) << l.Text;
    EXPECT_EQ(r.Font.Quality, ui::fqAntialiased) << l.Text;
  }
  const TTextRecord& digits = Find(p, "5:00");
  EXPECT_TRUE(digits.FromTextOut);
  EXPECT_EQ(digits.Font.Style, ui::fsBold);
  EXPECT_EQ(digits.Font.Quality, ui::fqAntialiased);
  EXPECT_EQ(digits.Color, HexColor(0xFFFFFF));
  // Width 4 x 95 / 2 = 190: the top-left at (960 - 95, 495 - 47 - 9).
  EXPECT_EQ(digits.Pos, (ui::TPoint{865, 439}));
  EXPECT_EQ(w->ShownTip, 3);
}

TEST_F(BreakPaintTest, ArabicReadsRightToLeftExceptTheDigits) {
  CurrentLanguage = lgArabic;
  TBreakForm* w = MakeWindow(1920, 1080);
  const TPaintResult p = session.Paint(*w);
  for (const std::string& text : {Tr(sBreakTitle), Tr(sRemaining), TipText(3), Tr(sUnlockAuto),
                                  std::string(MakerSiteHost)}) {
    const TTextRecord& r = Find(p, text);
    EXPECT_TRUE(r.RightToLeft) << text;
    EXPECT_EQ(r.Alignment, ui::taCenter) << text;
  }
  const TTextRecord& digits = Find(p, "5:00");
  EXPECT_TRUE(digits.FromTextOut);
  EXPECT_FALSE(digits.RightToLeft);
}

TEST_F(BreakPaintTest, CountdownShowsTheRemainingTimeRoundedUp) {
  TBreakForm* w = MakeWindow(1366, 768);
  const struct { double Elapsed; const char* Shown; } cases[] = {
      {0, "5:00"}, {0.5, "5:00"}, {0.9995, "4:59"}, {1.5, "4:59"}, {299.9, "0:01"},
      {300, "0:00"}, {310, "0:00"}};
  for (const auto& c : cases) {
    At(c.Elapsed);
    const TPaintResult p = session.Paint(*w);
    EXPECT_NE(p.FindText(c.Shown), nullptr) << "elapsed " << c.Elapsed << ": " << c.Shown;
  }
}

TEST_F(BreakPaintTest, SkipHintFollowsThePendingEsc) {
  TBreakForm* w = MakeWindow(1920, 1080);
  w->AllowSkip = true;
  w->Show();
  auto hint = [&](const std::string& text) {
    const TPaintResult p = session.Paint(*w);
    const TTextRecord* r = p.FindText(text);
    return r ? r->Color : TColor(0xFFFFFFFF);
  };
  EXPECT_EQ(hint(Tr(sEscTwice)), HexColor(0x94A3B8));
  At(10);
  session.KeyDown(*w, ui::kKeyEscape);
  EXPECT_EQ(hint(Tr(sEscAgain)), HexColor(0xFBBF24));
  At(12.9);
  EXPECT_EQ(hint(Tr(sEscAgain)), HexColor(0xFBBF24));
  At(13.1);
  EXPECT_EQ(hint(Tr(sEscTwice)), HexColor(0x94A3B8));
}

// Pixels of the 1920 x 1080 screen. The tile's centre is client (960, 495).
class BreakRingPixelTest : public BreakPaintTest {
 protected:
  TPaintResult PaintAtElapsed(double elapsed) {
    if (!w) w = MakeWindow(1920, 1080, 300);
    At(elapsed);
    return session.Paint(*w);
  }
  TBreakForm* w = nullptr;
};

TEST_F(BreakRingPixelTest, BackdropGlowAndTrack) {
  const TPaintResult p = PaintAtElapsed(300);  // over: the track alone
  EXPECT_EQ(p.PixelAt(0, 0), HexColor(0x0F172A));
  EXPECT_EQ(p.PixelAt(1919, 1079), HexColor(0x134E4A));
  // Centre: the row's gradient colour under a 6 % teal glow.
  EXPECT_EQ(p.PixelAt(959, 494), HexColor(0x163B42));
  // On the track at 3 o'clock, and the same at 9 o'clock: 8 % white.
  EXPECT_EQ(p.PixelAt(960 + 227, 495), HexColor(0x244149));
  EXPECT_EQ(p.PixelAt(960 - 228, 495), HexColor(0x244149));
  // The tile's corners repeat the backdrop, so nothing marks its edge.
  for (int y : {220, 221, 500, 768, 769})
    for (int x : {685, 1234}) {
      const int outside = x == 685 ? 684 : 1235;
      EXPECT_EQ(p.PixelAt(x, y), p.PixelAt(outside, y)) << x << "," << y;
    }
}

TEST_F(BreakRingPixelTest, HalfRingRunsClockwiseFromTwelveWithRoundCaps) {
  const TPaintResult p = PaintAtElapsed(150);
  // Just right of 12 o'clock, on the stroke's centre line: the arc's start colour.
  EXPECT_EQ(p.PixelAt(960, 267), HexColor(0x5EEAD4));
  // Just left of 12 o'clock, outside the sweep: the round cap of the fixed end.
  EXPECT_EQ(p.PixelAt(959, 267), HexColor(0x5EEAD4));
  // At 3 o'clock, inside the sweep: the colour a quarter of the way round.
  EXPECT_EQ(p.PixelAt(960 + 227, 495), HexColor(0x54DFDD));
  // Just past 6 o'clock: the free end's cap, in the colour of half a turn (211.5 -> 212).
  EXPECT_EQ(p.PixelAt(959, 722), HexColor(0x4BD4E6));
  // At 9 o'clock, beyond both caps: the track alone.
  EXPECT_EQ(p.PixelAt(960 - 228, 495), HexColor(0x244149));
}

TEST_F(BreakRingPixelTest, FullRingEndsInSkyBlueBesideTwelve) {
  const TPaintResult p = PaintAtElapsed(0);
  EXPECT_EQ(p.PixelAt(960, 267), HexColor(0x5EEAD4));
  EXPECT_EQ(p.PixelAt(959, 267), HexColor(0x38BDF8));
  EXPECT_NE(p.PixelAt(960 - 228, 495), HexColor(0x244149));
}

// Under high contrast the ring is drawn in the system's highlight on its ground (the teal
// ring would stand about 2:1 on a white one), its faint track in the text colour, and it
// follows a change of the setting while the break runs.
TEST_F(BreakRingPixelTest, HighContrastDrawsTheRingInTheHighlight) {
  ui::TDisplaySettings hc;
  hc.HighContrast = true;
  hc.Colors.Window = HexColor(0xFFFFFF);
  hc.Colors.WindowText = HexColor(0x000000);
  hc.Colors.Highlight = HexColor(0x37006E);
  hc.Colors.HighlightText = HexColor(0xFFFFFF);
  const TPaintResult before = PaintAtElapsed(150);
  session.SetDisplaySettings(hc);
  const TPaintResult p = PaintAtElapsed(150);
  session.SetDisplaySettings({});
  EXPECT_EQ(p.PixelAt(0, 0), HexColor(0xFFFFFF));
  // On the stroke: the highlight itself at both ends and a quarter of the way round.
  EXPECT_EQ(p.PixelAt(960, 267), HexColor(0x37006E));
  EXPECT_EQ(p.PixelAt(959, 267), HexColor(0x37006E));
  EXPECT_EQ(p.PixelAt(960 + 227, 495), HexColor(0x37006E));
  EXPECT_EQ(p.PixelAt(959, 722), HexColor(0x37006E));
  // Beyond both caps: the track, 8 % black on white.
  EXPECT_EQ(p.PixelAt(960 - 228, 495), HexColor(0xEBEBEB));
  // High contrast off again: the program's own ring, as before.
  EXPECT_EQ(PaintAtElapsed(150).Pixels, before.Pixels);
}

TEST_F(BreakRingPixelTest, RingRectRepaintDrawsTheSameTile) {
  const TPaintResult whole = PaintAtElapsed(42.25);
  const ui::TRect r = w->RingRect;
  const TPaintResult ring = session.PaintRect(*w, r);
  ASSERT_EQ(ring.Width, r.Width());
  for (int y = 0; y < r.Height(); y += 7)
    for (int x = 0; x < r.Width(); x += 5)
      ASSERT_EQ(ring.PixelAt(x, y), whole.PixelAt(r.Left + x, r.Top + y)) << x << "," << y;
}

TEST_F(BreakPaintTest, CachesAreBuiltOncePerClientSize) {
  TBreakForm* w = MakeWindow(1366, 768);
  session.Paint(*w);
  const TAAImage* base = w->RingBase.get();
  ASSERT_NE(base, nullptr);
  At(5);
  session.Paint(*w);
  EXPECT_EQ(w->RingBase.get(), base);

  w->SetBounds(0, 0, 1920, 1080);
  session.Paint(*w);
  EXPECT_EQ(w->CacheWidth, 1920);
  EXPECT_EQ(w->CacheHeight, 1080);
  EXPECT_EQ(w->RingBase->Width(), 275);  // the tile's left half
  EXPECT_EQ(w->RingBase->Height(), 550);
  EXPECT_EQ(w->RingRect, (ui::TRect{685, 220, 1235, 770}));
}

TEST_F(BreakPaintTest, EmptyClientDrawsNothing) {
  TBreakForm* w = MakeWindow(1366, 768);
  w->SetBounds(0, 0, 0, 0);
  const TPaintResult p = session.Paint(*w);
  EXPECT_TRUE(p.Texts.empty());
  EXPECT_EQ(w->RingBase, nullptr);
}

TEST_F(BreakPaintTest, TinyWindowDrawsTheTilePartlyOutside) {
  // The tile is larger than a 100 x 60 window; its rows beyond the window take the
  // gradient's end colours and nothing is written out of bounds.
  TBreakForm* w = MakeWindow(100, 60);
  const TPaintResult p = session.Paint(*w);
  EXPECT_EQ(p.Width, 100);
  EXPECT_GT(w->RingHalf, 30);
  EXPECT_NE(p.FindText("5:00"), nullptr);
}

}  // namespace
