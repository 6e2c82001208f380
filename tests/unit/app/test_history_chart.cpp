// The history chart on the in-memory toolkit: what a week and five weeks show, in which
// order and colours, what the pointer and the keyboard reveal, and what a screen reader
// hears.
#include <gtest/gtest.h>

#include "app/uHistory.h"
#include "app/uHistoryChart.h"
#include "draw/WidgetFixture.h"
#include "lang/uLang.h"

namespace {

// 2026-01-05 is a Monday: day 20458 since 1970-01-01.
constexpr THistoryDay kMonday = 20458;
// Taken as today by the fixture, so the seven-day view runs exactly from this Monday to this
// Sunday.
constexpr THistoryDay kSunday = kMonday + 6;

// The rows of one day: `taken` breaks completed and `skipped` skipped after 40-minute work
// periods from 09:00 local (+01:00), `postponed` postponements and `held` holds on top.
void AddDay(THistoryDays& days, THistoryDay day, int taken, int skipped, int postponed = 0, int held = 0) {
  // 08:00 UTC, which the offset of 3600 in the rows turns into 09:00 local.
  int64_t t = int64_t(day) * 86400 + 8 * 3600;
  // Captures `t` by reference: a row is stamped with the moment reached so far, so the increments
  // must stay between the calls they separate.
  auto add = [&](THistoryEvent e, int64_t s, const char* detail) {
    days.Add({t, 3600, e, e == heWorkStarted ? hbNone : hbBreak, s, detail});
  };
  // One round is one work period and its break, the taken ones first. Postponements and holds take
  // no time and come at most once a round, so asking for more than taken + skipped would add fewer
  // than asked.
  for (int i = 0; i < taken + skipped; ++i) {
    add(heWorkStarted, 2400, "");
    t += 2400;
    if (i < postponed) add(hePostponed, 0, "");
    if (i < held) add(heHeld, 0, "call");
    add(heBreakStarted, 300, "");
    t += 300;
    // A skipped break also lasts its full 300 seconds here, so periods begin 2700 seconds apart
    // whatever the outcome.
    add(heBreakEnded, 300, i < taken ? "completed" : "skipped");
  }
  add(heStopped, 0, "");
}

// Places a chart over one week with three recorded days and four empty ones. The numbers expected
// below all follow from the AddDay calls in SetUp, so changing one of those changes summaries,
// averages and pixel positions together.
class HistoryChartTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    form->SetClientSize(640, 400);
    CurrentLanguage = lgEnglish;
    // Breaks: 9 + 3 + 2 = 14, of which 8 + 3 + 1 = 12 are taken. Screen time: 360 + 120 + 80 = 560
    // minutes.
    AddDay(days, kMonday, 8, 1, 2, 1);
    AddDay(days, kMonday + 2, 3, 0);
    AddDay(days, kSunday, 1, 1);
    chart = Place<THistoryChart>(10, 10, 490, 300);
    chart->SetDays(&days);
    chart->SetToday(kSunday);
    chart->SetKeeping(true);
  }
  // The language is a global that outlives the test, so one that switched to Arabic or Albanian
  // must not leave it so for the next.
  void TearDown() override { CurrentLanguage = lgEnglish; }

  THistoryDays days;
  THistoryChart* chart = nullptr;
};

TEST_F(HistoryChartTest, AWeekShowsEachDayWithItsNameScreenTimeAndASummary) {
  const THistoryChartFace f = chart->Face();
  ASSERT_EQ(f.Days.size(), 7u);
  const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.Days[size_t(i)].Label, names[i]);
  EXPECT_EQ(f.Days[0].Value, "6 h 0 min");  // nine periods of 40 minutes
  EXPECT_EQ(f.Days[1].Value, "0 min");
  // Postponements and holds are not part of the 14; only taken and skipped breaks are.
  EXPECT_EQ(f.Summary, "Last 7 days: 12 of 14 breaks taken");
  // The average is over the three days with records, not seven: 560 / 3 = 186 whole minutes, or 3
  // h 6 min.
  EXPECT_EQ(f.SummaryMore, "3 h 6 min a day at the screen");
  // Without a selection the lines under the chart tell today's numbers.
  EXPECT_EQ(f.Detail, "Sunday: 1 taken, 1 skipped, 0 postponed, 0 held");
  // 40 + 5 + 40 minutes from 09:00 end at 10:25: the range closes with the last work period, not
  // with the break after it. The literal is split because a hex escape takes in all hex digits
  // that follow, and "\x93" would swallow the "10".
  EXPECT_EQ(f.DetailMore, "1 h 20 min at the screen, 09:00\xE2\x80\x93" "10:25");

  const auto paint = session.PaintControl(*chart);
  for (const char* text : {"Mon", "Sun", "6 h 0 min", "taken", "held"}) EXPECT_TRUE(paint.FindText(text)) << text;
  // Monday's bar: nine breaks, eight taken from the base up, then the skipped one, the two
  // postponements and the hold; Tuesday has none.
  const ui::TRect mon = f.Days[0].Box, tue = f.Days[1].Box;
  // The bars stand 86 pixels above the chart's bottom edge, at y = 214 for a height of 300.
  const int x = mon.Left + mon.Width() / 2, base = chart->Height() - 86;
  EXPECT_EQ(paint.PixelAt(x, base - 3), palette::kTealBright);
  // Height of one break: the plot reaches from y = 70 down to the base and holds Scale breaks.
  const double unit = double(base - 70) / f.Scale;
  // Sample points lie inside a segment, away from its edges: 8 to 9 is the skipped break, 9 to 11
  // the postponements, 11 to 12 the hold, and 12.5 is above the bar.
  EXPECT_EQ(paint.PixelAt(x, int(base - unit * 8.5)), palette::kAmber);
  EXPECT_EQ(paint.PixelAt(x, int(base - unit * 10)), palette::kSky);
  EXPECT_EQ(paint.PixelAt(x, int(base - unit * 11.5)), palette::kTextMuted);
  EXPECT_EQ(paint.PixelAt(x, int(base - unit * 12.5)), palette::kBackground);
  EXPECT_EQ(paint.PixelAt(tue.Left + tue.Width() / 2, base - 3), palette::kBackground);
}

TEST_F(HistoryChartTest, ArabicPutsTodayOnTheLeftAndReadsRightToLeft) {
  CurrentLanguage = lgArabic;
  chart->SetRightToLeft(true);
  const THistoryChartFace f = chart->Face();
  EXPECT_LT(f.Days[6].Box.Left, f.Days[0].Box.Left);  // Sunday (today) left of Monday
  // Mirroring moves the boxes only; index 6 is still today, so code that goes by index need not
  // know the direction.
  EXPECT_EQ(f.Days[6].Box.Left, 0);
  const auto paint = session.PaintControl(*chart);
  const auto* sunday = paint.FindText("الأحد");
  ASSERT_TRUE(sunday);
  EXPECT_TRUE(sunday->RightToLeft);
  const auto* summary = paint.FindText(f.Summary);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->Alignment, ui::taRightJustify);
  EXPECT_EQ(f.Summary, "آخر 7 أيام: أُخذت 12 من 14 استراحة");
}

TEST_F(HistoryChartTest, ThePointerAndTheKeyboardShowADaysNumbers) {
  const THistoryChartFace f = chart->Face();
  const ui::TRect wed = f.Days[2].Box;
  Move(chart, wed.Left + 5, wed.Top + 20);
  EXPECT_EQ(chart->Hovered(), 2);
  EXPECT_EQ(chart->Face().Detail, "Wednesday: 3 taken, 0 skipped, 0 postponed, 0 held");
  EXPECT_EQ(chart->Face().DetailMore, "2 h 0 min at the screen, 09:00\xE2\x80\x93" "11:10");
  ForgetRepaints();
  Move(chart, wed.Left + 6, wed.Top + 21);  // the same day: nothing to repaint
  EXPECT_EQ(Repaints(chart), 0);
  MoveAway();
  EXPECT_EQ(chart->Hovered(), -1);

  chart->SetFocus();
  session.ClearAccessibleEvents(*form);
  // With nothing selected yet, Left starts from today at index 6 and lands on 5.
  EXPECT_TRUE(session.KeyDown(*form, ui::kKeyLeft));
  EXPECT_EQ(chart->Selected(), 5);
  EXPECT_EQ(chart->Face().Detail, "Saturday: nothing recorded");
  EXPECT_TRUE(session.KeyDown(*form, ui::kKeyHome));
  EXPECT_EQ(chart->Selected(), 0);
  // The key still counts as handled at the edge, though the selection stays.
  EXPECT_TRUE(session.KeyDown(*form, ui::kKeyLeft));  // no day before the first
  EXPECT_EQ(chart->Selected(), 0);
  EXPECT_TRUE(session.KeyDown(*form, ui::kKeyEnd));
  EXPECT_EQ(chart->Selected(), 6);
  // Four keys but three events: the Left that changed nothing announces nothing.
  const auto events = session.Info(*form).AccessibleEvents;
  ASSERT_EQ(events.size(), 3u);
  // Item ids start one after the chart's own, so index 5 has id + 6.
  EXPECT_EQ(events[0], (ui::headless::TAccEventRecord{ui::aeFocus, chart->AccessibleId() + 6}));

  // Right to left the arrows follow the screen: Left goes toward today.
  chart->SetRightToLeft(true);
  EXPECT_TRUE(session.KeyDown(*form, ui::kKeyHome));
  EXPECT_TRUE(session.KeyDown(*form, ui::kKeyLeft));
  EXPECT_EQ(chart->Selected(), 1);
}

TEST_F(HistoryChartTest, AScreenReaderReadsEveryDayAsASentence) {
  const auto tree = session.AccessibleTree(*form);
  const auto* group = tree.Find("Last 7 days");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Info.Role, ui::arGrouping);
  EXPECT_EQ(group->Info.Value, "Last 7 days: 12 of 14 breaks taken \xC2\xB7 3 h 6 min a day at the screen");
  ASSERT_EQ(group->Children.size(), 7u);
  EXPECT_EQ(group->Children[0].Info.Name,
            "Monday: 8 taken, 1 skipped, 2 postponed, 1 held \xC2\xB7 6 h 0 min at the screen, 09:00\xE2\x80\x93" "15:40");
  EXPECT_EQ(group->Children[0].Info.Role, ui::arStaticText);
  EXPECT_EQ(group->Children[1].Info.Name, "Tuesday: nothing recorded");
  // Boxes are relative to the chart and accessible bounds to the form, hence the shift by the
  // chart's position (10, 10).
  EXPECT_EQ(group->Children[0].Info.Bounds, chart->Face().Days[0].Box.Offset(10, 10));

  CurrentLanguage = lgAlbanian;
  EXPECT_EQ(SpokenDay(days.Day(kMonday + 2), false),
            "E mërkurë: bërë 3, kapërcyer 0, shtyrë 0, në pritje 0 \xC2\xB7 2 orë 0 min para ekranit, 09:00\xE2\x80\x93" "11:10");
}

TEST_F(HistoryChartTest, FiveWeeksEndWithTodaysWeekAndShadeDaysByBreaksTaken) {
  chart->SetToday(kMonday + 2);  // a Wednesday: the rest of its week is still to come
  chart->SetView(hvMonth);
  const THistoryChartFace f = chart->Face();
  ASSERT_EQ(f.Days.size(), 35u);
  EXPECT_EQ(f.Days[0].Weekday, 1);
  // The grid is made of whole weeks: four before today's, starting on a Monday, so today is index
  // 4 * 7 + 2 = 30.
  EXPECT_EQ(f.Days[0].Totals.Day, kMonday - 28);
  EXPECT_EQ(f.Days[28].Label, "5");  // 5 January
  EXPECT_FALSE(f.Days[30].Future);
  EXPECT_TRUE(f.Days[31].Future);
  // Days to come have a cell in the face but are no items for a screen reader: indexes 0 to 30
  // make 31.
  EXPECT_EQ(chart->AccessibleItemCount(), 31);
  EXPECT_EQ(chart->DescribeItem(30).Name,
            "Wednesday 7: 3 taken, 0 skipped, 0 postponed, 0 held \xC2\xB7 2 h 0 min at the screen, 09:00\xE2\x80\x93" "11:10");
  // Sunday's two breaks are in the data but lie after today, so they are left out: 8 + 3 of 9 + 3.
  // The average is likewise (360 + 120) / 2 = 240 minutes.
  EXPECT_EQ(f.Summary, "Last 5 weeks: 11 of 12 breaks taken");
  EXPECT_EQ(f.SummaryMore, "4 h 0 min a day at the screen");

  const auto paint = session.PaintControl(*chart);
  // Samples four pixels in from the cell's left edge at half its height, not the true middle.
  auto centre = [&](int i) {
    const ui::TRect& b = f.Days[size_t(i)].Box;
    return paint.PixelAt(b.Left + 4, b.Top + b.Height() / 2);
  };
  EXPECT_EQ(centre(30), palette::kTealBright);            // every break taken
  EXPECT_EQ(centre(29), palette::kSurface);               // nothing recorded
  // The shade is the share of breaks taken: 8 of Monday's 9.
  EXPECT_EQ(centre(28), LerpColor(palette::kSurface, palette::kTealBright, 8.0 / 9));
  EXPECT_EQ(centre(31), palette::kBackground);            // tomorrow is not drawn
  EXPECT_TRUE(paint.FindText("Mon"));
}

TEST_F(HistoryChartTest, HighContrastAndAChartThatIsOff) {
  ui::TDisplaySettings hc;
  hc.HighContrast = true;
  session.SetDisplaySettings(hc);
  const THistoryChartFace f = chart->Face();
  EXPECT_EQ(f.Taken, hc.Colors.Highlight);
  EXPECT_EQ(f.Skipped, hc.Colors.WindowText);
  EXPECT_EQ(f.Ground, hc.Colors.Window);
  const auto paint = session.PaintControl(*chart);
  const ui::TRect mon = f.Days[0].Box;
  // Three pixels above the base line, as in the week test: 300 - 86 - 3 = 211.
  EXPECT_EQ(paint.PixelAt(mon.Left + mon.Width() / 2, chart->Height() - 89), hc.Colors.Highlight);

  // Being off takes precedence over the recorded days, which are still set here; the text for an
  // empty history needs keeping to be on.
  chart->SetKeeping(false);
  EXPECT_EQ(chart->Face().Detail, Tr(sHistoryOff));
  chart->SetKeeping(true);
  THistoryDays none;
  chart->SetDays(&none);
  EXPECT_EQ(chart->Face().Detail, "No breaks recorded yet.");
}

}  // namespace
