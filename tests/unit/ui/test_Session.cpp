// A whole session on the in-memory toolkit: a form with controls shown, painted, clicked
// and driven by a timer, then torn down without leaks.
#include <gtest/gtest.h>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/Services.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;

// Runs one form from construction to termination inside a Session, advancing time by hand, so each
// count and clock reading is exact.
TEST(Session, FormWithControlsRunsThroughPaintInputAndTime) {
  Session s;
  auto* form = new TForm(Application);
  Application->CreateForm(form);
  form->SetColor(HexColor(0x0F172A));
  form->SetClientSize(200, 100);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(10, 10, 100, 20);
  label->SetCaption("Hello");
  int clicks = 0;
  label->OnClick = [&](TObject*) { ++clicks; };
  int ticks = 0;
  auto* timer = new TTimer(form);
  timer->SetInterval(250);
  timer->OnTimer = [&](TObject*) { ++ticks; };

  Application->Run();
  EXPECT_TRUE(s.Info(*form).Visible);
  EXPECT_EQ(s.Info(*form).Client, (TSize{200, 100}));

  auto paint = s.Paint(*form);
  // This point lies outside the label, which covers x 10 to 110 and y 10 to 30, so the form's own
  // colour shows.
  EXPECT_EQ(paint.PixelAt(150, 80), HexColor(0x0F172A));
  ASSERT_NE(paint.FindText("Hello"), nullptr);
  EXPECT_EQ(paint.FindText("Hello")->Pos, (TPoint{10, 10}));

  s.Click(*form, {20, 15});
  EXPECT_EQ(clicks, 1);
  // Ticks fall at 250, 500, 750 and 1000 ms; the one due exactly at the end of the advance counts,
  // which makes four.
  s.Advance(1000);
  EXPECT_EQ(ticks, 4);
  EXPECT_DOUBLE_EQ(Now(), EncodeDateTime(2026, 1, 5, 9, 0, 1, 0));

  form->Close();
  EXPECT_TRUE(s.Terminated());
}
