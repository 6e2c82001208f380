// The history chart's face (its days, texts, boxes and colours), its paint from the face
// through one anti-aliased surface for the shapes and the canvas for the texts, and its
// pointer, keyboard and accessibility behaviour.
#include "app/uHistoryChart.h"

#include <algorithm>

#include "draw/uDraw.h"
#include "draw/uScheme.h"
#include "lang/uLang.h"
#include "ui/Forms.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

namespace {

// Draws daily totals as a week of stacked columns or a five-week grid of shaded cells, and answers
// pointer, keys and screen readers about them. Face computes everything to be shown from the
// current state, and Paint draws only from such a face and keeps it as Shown_. Setters and input
// change the state and then call Refresh, which repaints if a new face differs from the painted
// one. Hover_ and Selected_ are indexes counted from FirstDay, not dates, so they have meaning
// only within the current view.
TStr DayName(int Weekday) { return TStr(sMonday + (Weekday - 1)); }
// Weekday runs from 1 for Monday to 7 for Sunday, so the seven text ids must follow one another in
// that order.
TStr DayShort(int Weekday) { return TStr(sDayMon + (Weekday - 1)); }

// The share of the day's breaks that were taken; days without breaks but with time at the
// screen get a faint tint, so that they do not read as days away.
double TakenShare(const TDayTotals& D) {
  if (D.Breaks() > 0) return double(D.Taken) / double(D.Breaks());
  return D.ScreenSeconds > 0 ? 0.15 : 0.0;
}

}  // namespace

std::string FormatScreenTime(int64_t Seconds) {
  // Negative times count as zero and started minutes are dropped: 3725 seconds make 62 minutes,
  // shown as 1 hour and 2 minutes.
  const int64_t minutes = std::max<int64_t>(Seconds, 0) / 60;
  if (minutes < 60) return FormatText(Tr(sMinutesOnly), {minutes});
  return FormatText(Tr(sHoursMinutes), {minutes / 60, minutes % 60});
}

std::string SpokenDay(const TDayTotals& D, bool WithDate) {
  std::string name = Tr(DayName(IsoWeekdayOf(D.Day)));
  if (WithDate) {
    int y, m, dd;
    CivilDateOf(D.Day, y, m, dd);
    name.push_back(' ');
    name.append(std::to_string(dd));
  }
  // Face uses the same test for its Detail, so the spoken and the visible text agree on which days
  // are empty.
  if (D.Breaks() == 0 && D.Postponed == 0 && D.Held == 0 && D.ScreenSeconds == 0)
    return FormatText(Tr(sDayNone), {name});
  std::string text = name + ": " + DayCountsText(D);
  if (D.ScreenSeconds > 0) text += " \u00B7 " + DayScreenText(D);
  return text;
}

std::string DayCountsText(const TDayTotals& D) {
  return FormatText(Tr(sDayCounts), {D.Taken, D.Skipped, D.Postponed, D.Held});
}

std::string DayScreenText(const TDayTotals& D) {
  if (D.ScreenSeconds <= 0) return {};
  // In right-to-left text a time after Arabic letters would read as an Arabic number and
  // have its parts reordered ("PM 6:51"): each time is embedded left to right.
  const bool rtl = IsRightToLeft();
  auto time = [&](int32_t S) {
    // The formatter takes a fraction of a day: 43200 seconds become 0.5, noon.
    const std::string t = ui::FormatTimeOfDay(S / 86400.0);
    return rtl ? "\u202A" + t + "\u202C" : t;
  };
  return FormatText(Tr(sDayScreen), {FormatScreenTime(D.ScreenSeconds), time(D.First), time(D.Last)});
}

THistoryChart::THistoryChart(ui::TComponent* AOwner) : ui::TGraphicControl(AOwner) {
  TabStop = true;
  AccessibleRole = ui::arGrouping;
}

int THistoryChart::S(int V) const { return int(ui::MulDivRound(V, Ppi_, 96)); }

void THistoryChart::SetDays(const THistoryDays* Days) {
  // Only the pointer is kept, so the totals must outlive the chart or be replaced by null. After
  // they change in place, Refresh has to be called for the chart to notice.
  Days_ = Days;
  Refresh();
}
void THistoryChart::SetToday(THistoryDay Today) {
  if (Today_ == Today) return;
  Today_ = Today;
  Refresh();
}
void THistoryChart::SetView(THistoryView View) {
  if (View_ == View) return;
  View_ = View;
  // The same index names another day in the other view, so neither may be carried over.
  Hover_ = Selected_ = -1;
  Refresh();
}
void THistoryChart::SetKeeping(bool Keeping) {
  Keeping_ = Keeping;
  Refresh();
}
void THistoryChart::SetRightToLeft(bool Rtl) {
  Rtl_ = Rtl;
  Refresh();
}
void THistoryChart::SetPixelsPerInch(int Ppi) {
  // A density of zero or less falls back to 96, or all lengths would collapse.
  Ppi_ = Ppi > 0 ? Ppi : 96;
  Refresh();
}

void THistoryChart::Refresh() {
  // Whatever affects the drawing must therefore be part of the face; a change that is not in it
  // would never be repainted.
  if (Face() != Shown_) Invalidate();
}

THistoryDay THistoryChart::FirstDay() const {
  if (View_ == hvWeek) return Today_ - 6;
  // Five whole weeks, Monday first, the last one holding today.
  return Today_ - (IsoWeekdayOf(Today_) - 1) - 28;
}

// The index of today, and the last one that can be selected. It is 6 in the week view; in the
// month view it depends on the weekday, from 28 on a Monday through 30 on a Wednesday to 34 on a
// Sunday.
int THistoryChart::LastShown() const { return Today_ - FirstDay(); }

THistoryChartFace THistoryChart::Face() const {
  THistoryChartFace f;
  f.W = Width();
  f.H = Height();
  f.Ppi = Ppi_;
  f.Rtl = Rtl_;
  f.View = View_;
  const TInks ink = TInks::Current();
  f.Ground = ink(palette::kBackground);
  f.Text = ink(palette::kText);
  f.Muted = ink(palette::kTextMuted);
  f.Line = ink(palette::kOutline);
  f.Ring = ink(palette::kFocusRing);
  if (ink.HighContrast()) {
    // Four series that stay apart in the system's colours, besides their legend.
    const ui::TSystemColors& sys = ink.System();
    f.Track = sys.ButtonFace;
    f.Taken = sys.Highlight;
    f.Skipped = sys.WindowText;
    f.Postponed = sys.HotLight;
    f.Held = sys.GrayText;
  } else {
    f.Track = palette::kSurface;
    f.Taken = palette::kTealBright;
    f.Skipped = palette::kAmber;
    f.Postponed = palette::kSky;
    f.Held = palette::kTextMuted;
  }

  const int n = DayCount(), W = f.W, H = f.H;
  const THistoryDay first = FirstDay();
  int taken = 0, breaks = 0, atScreen = 0;
  int64_t screen = 0;
  for (int i = 0; i < n; ++i) {
    THistoryChartDay day;
    // Without totals the day still gets its date, which the weekday and the spoken name are made
    // from.
    day.Totals = Days_ ? Days_->Day(first + i) : TDayTotals{.Day = first + i};
    day.Weekday = IsoWeekdayOf(first + i);
    int y, m;
    CivilDateOf(first + i, y, m, day.DayOfMonth);
    // Happens in the month view only, for the rest of the current week. These days keep their
    // boxes, but are left out of the sums, the drawing and hit testing.
    day.Future = first + i > Today_;
    if (!day.Future) {
      taken += day.Totals.Taken;
      breaks += day.Totals.Breaks();
      screen += day.Totals.ScreenSeconds;
      if (day.Totals.ScreenSeconds > 0) ++atScreen;
    }
    // Boxes: columns (week) or the cells of five rows of seven (month), mirrored right to
    // left.
    if (View_ == hvWeek) {
      const int col = f.Rtl ? n - 1 - i : i;
      // Each edge is computed from the full width, so neighbours share it and rounding leaves no
      // gap: a width of 100 gives 0..14, 14..28 and at last 85..100.
      day.Box = {W * col / n, S(64), W * (col + 1) / n, H - S(46)};
      day.Label = Tr(DayShort(day.Weekday));
      day.Value = FormatScreenTime(day.Totals.ScreenSeconds);
    } else {
      // Day 9 falls in row 1, column 2, or column 4 when mirrored.
      const int col = f.Rtl ? 6 - i % 7 : i % 7, row = i / 7;
      const int top = S(64), bottom = H - S(46);
      day.Box = {W * col / 7, top + (bottom - top) * row / 5, W * (col + 1) / 7,
                 top + (bottom - top) * (row + 1) / 5};
      day.Label = std::to_string(day.DayOfMonth);
    }
    day.Spoken = SpokenDay(day.Totals, View_ == hvMonth);
    // The three are added because Paint stacks them in one column. The face's initial Scale must
    // be above zero, since Paint divides by it even when all days are empty.
    f.Scale = std::max(f.Scale, day.Totals.Breaks() + day.Totals.Postponed + day.Totals.Held);
    f.Days.push_back(std::move(day));
  }
  if (View_ == hvWeek)
    f.Legend = {Tr(sLegendTaken), Tr(sLegendSkipped), Tr(sLegendPostponed), Tr(sLegendHeld)};
  else
    for (int d = 1; d <= 7; ++d) f.Legend.push_back(Tr(DayShort(d)));

  f.Summary = FormatText(Tr(View_ == hvWeek ? sWeekSummary : sMonthSummary), {taken, breaks});
  // Averaged over the days with screen time, not over all shown: six hours spread over three days
  // give two hours. The test avoids a division by zero.
  f.SummaryMore = FormatText(Tr(sPerDay), {FormatScreenTime(atScreen > 0 ? screen / atScreen : 0)});
  // The pointer wins over the keyboard. The keyboard's choice shows only while the chart has the
  // focus, and starts at today when nothing was chosen.
  f.Selected = Hover_ >= 0 ? Hover_ : Focused() ? (Selected_ >= 0 ? Selected_ : LastShown()) : -1;
  f.FocusCue = FocusCueShown();
  // Under the chart: the selected day's numbers, or today's.
  const int shown = f.Selected >= 0 && f.Selected < n && !f.Days[size_t(f.Selected)].Future
                        ? f.Selected
                        : LastShown();
  // The order matters: the notice that history is off hides everything else, and the hint about an
  // empty history gives way once a day is pointed at or focused.
  if (!Keeping_) {
    f.Detail = Tr(sHistoryOff);
  } else if ((!Days_ || Days_->Empty()) && f.Selected < 0) {
    f.Detail = Tr(sHistoryEmpty);
  } else {
    const THistoryChartDay& d = f.Days[size_t(shown)];
    const TDayTotals& t = d.Totals;
    std::string name = Tr(DayName(d.Weekday));
    if (View_ == hvMonth) {
      name.push_back(' ');
      name.append(d.Label);
    }
    if (t.Breaks() == 0 && t.Postponed == 0 && t.Held == 0 && t.ScreenSeconds == 0) {
      f.Detail = FormatText(Tr(sDayNone), {name});
    } else {
      f.Detail = name + ": " + DayCountsText(t);
      f.DetailMore = DayScreenText(t);
    }
  }
  return f;
}

void THistoryChart::Paint() {
  const THistoryChartFace f = Face();
  ui::TCanvas& c = Canvas();
  const int W = f.W, H = f.H;
  {
    TAAImage img(W, H);  // freed at the end of this block, also when drawing throws
    img.Clear(f.Ground);
    if (f.View == hvWeek) {
      // The legend's swatches, one per quarter of the width.
      for (int k = 0; k < 4; ++k) {
        const int slot = f.Rtl ? 3 - k : k;
        const ui::TColor col[] = {f.Taken, f.Skipped, f.Postponed, f.Held};
        // Mirrored, the swatch hangs from the right edge of its quarter, with the same small
        // margin as on the left otherwise.
        const int x = f.Rtl ? W * (slot + 1) / 4 - S(12) : W * slot / 4 + S(2);
        img.FillRoundRect(x, S(45), S(10), S(10), S(3), col[k], 1.0);
      }
      // The columns grow up from base. The two lines of text under it still lie inside each day's
      // box, so pointing at them selects the day too.
      const int base = H - S(86), top = S(70);
      img.FillRoundRect(0, base, W, std::max(1, S(1)), 0, f.Line, 1.0);
      for (size_t i = 0; i < f.Days.size(); ++i) {
        const THistoryChartDay& d = f.Days[i];
        const int colW = d.Box.Width();
        // The highlight is drawn before the bars, which would otherwise be covered.
        if (int(i) == f.Selected)
          img.FillRoundRect(d.Box.Left + S(2), d.Box.Top, colW - S(4), d.Box.Height(), S(6), f.Track, 1.0);
        if (int(i) == f.Selected && f.FocusCue)
          DrawFocusRing(img, d.Box.Left + S(2), d.Box.Top, colW - S(4), d.Box.Height(), S(6), f.Ring, f.Ground);
        // Pixels per event: with 200 pixels and a Scale of 8, three taken breaks stand 75 high.
        const double unit = double(base - top) / f.Scale;
        const double bw = std::min(S(28), colW - S(12));
        const double bx = d.Box.Left + (colW - bw) / 2;
        double y = base;
        // Ended breaks share the skipped part, as there are four series in the legend. The order
        // here must match the colours below and the legend.
        const int counts[] = {d.Totals.Taken, d.Totals.Skipped + d.Totals.Ended, d.Totals.Postponed, d.Totals.Held};
        const ui::TColor cols[] = {f.Taken, f.Skipped, f.Postponed, f.Held};
        for (int k = 0; k < 4; ++k) {
          if (counts[k] <= 0) continue;
          // The part is painted a pixel shorter than h, while y moves on by all of h, which leaves
          // the gap. Very low parts keep at least one pixel, and their corner radius is held to
          // half the height.
          const double h = unit * counts[k];
          // A hair of ground between two parts keeps them apart in any colours.
          img.FillRoundRect(bx, y - h, bw, std::max(1.0, h - 1), std::min(S(3), int(h / 2)), cols[k], 1.0);
          y -= h;
        }
      }
    } else {
      for (size_t i = 0; i < f.Days.size(); ++i) {
        const THistoryChartDay& d = f.Days[i];
        if (d.Future) continue;
        const ui::TRect b = d.Box;
        // A share of 0 leaves the track colour, 1 gives the full colour of taken breaks, and
        // values between are mixed.
        const ui::TColor fill = LerpColor(f.Track, f.Taken, TakenShare(d.Totals));
        img.FillRoundRect(b.Left + S(2), b.Top + S(2), b.Width() - S(4), b.Height() - S(4), S(5), fill, 1.0);
        if (int(i) == f.Selected)
          DrawFocusRing(img, b.Left, b.Top, b.Width(), b.Height(), S(6), f.FocusCue ? f.Ring : f.Muted, f.Ground);
      }
    }
    // Must come before the texts, which go straight to the canvas and would be painted over.
    img.DrawTo(c, 0, 0);
  }

  const ui::TAlignment start = f.Rtl ? ui::taRightJustify : ui::taLeftJustify;
  c.Font.Quality = ui::fqAntialiased;
  c.Font.Style = 0;
  c.Font.Height = S(13);
  c.Font.Color = f.Text;
  DrawTextInRect(c, {0, 0, W, S(20)}, f.Summary, start, f.Rtl);
  c.Font.Height = S(12);
  c.Font.Color = f.Muted;
  DrawTextInRect(c, {0, S(20), W, S(38)}, f.SummaryMore, start, f.Rtl);
  c.Font.Height = S(11);
  if (f.View == hvWeek) {
    for (int k = 0; k < 4; ++k) {
      const int slot = f.Rtl ? 3 - k : k;
      const ui::TRect r = f.Rtl ? ui::TRect{W * slot / 4, S(40), W * (slot + 1) / 4 - S(16), S(60)}
                                : ui::TRect{W * slot / 4 + S(16), S(40), W * (slot + 1) / 4, S(60)};
      DrawTextInRect(c, r, f.Legend[size_t(k)], start, f.Rtl);
    }
    for (size_t i = 0; i < f.Days.size(); ++i) {
      const THistoryChartDay& d = f.Days[i];
      // The week view ends with today, so its last column is the current day.
      const bool today = i + 1 == f.Days.size();
      c.Font.Height = S(12);
      c.Font.Style = today ? ui::fsBold : 0;
      c.Font.Color = today ? f.Text : f.Muted;
      DrawTextInRect(c, {d.Box.Left, H - S(84), d.Box.Right, H - S(66)}, d.Label, ui::taCenter, f.Rtl);
      c.Font.Height = S(11);
      c.Font.Style = 0;
      c.Font.Color = f.Muted;
      DrawTextInRect(c, {d.Box.Left, H - S(66), d.Box.Right, H - S(48)}, d.Value, ui::taCenter, f.Rtl);
    }
  } else {
    for (int k = 0; k < 7; ++k) {
      const int col = f.Rtl ? 6 - k : k;
      DrawTextInRect(c, {W * col / 7, S(42), W * (col + 1) / 7, S(62)}, f.Legend[size_t(k)], ui::taCenter, f.Rtl);
    }
    c.Font.Height = S(12);
    for (const THistoryChartDay& d : f.Days) {
      if (d.Future) continue;
      // Dark enough cells need the other text colour: two of three breaks taken pass the limit,
      // three of five do not. In high contrast the system's text colour stays.
      c.Font.Color = TakenShare(d.Totals) > 0.6 && !TInks::Current().HighContrast()
                         ? palette::kTextOnAccent
                         : f.Text;
      DrawTextInRect(c, d.Box, d.Label, ui::taCenter, false);
    }
  }
  c.Font.Height = S(12);
  c.Font.Style = 0;
  c.Font.Color = f.Text;
  DrawTextInRect(c, {0, H - S(42), W, H - S(21)}, f.Detail, start, f.Rtl);
  c.Font.Color = f.Muted;
  DrawTextInRect(c, {0, H - S(21), W, H}, f.DetailMore, start, f.Rtl);
  // Set last, so that it describes a finished drawing. Refresh compares against it and DayAt reads
  // its boxes.
  Shown_ = f;
}

int THistoryChart::DayAt(int X, int Y) const {
  // The painted face is reused while the size still matches, so the pointer is tested against what
  // is on the screen. Before the first paint or after a resize a new one is computed.
  const THistoryChartFace f = Shown_.W == Width() && Shown_.H == Height() && !Shown_.Days.empty() ? Shown_ : Face();
  for (size_t i = 0; i < f.Days.size(); ++i) {
    const ui::TRect& b = f.Days[i].Box;
    // Right and bottom edges are excluded, so a point on a shared edge belongs to one day only.
    if (!f.Days[i].Future && X >= b.Left && X < b.Right && Y >= b.Top && Y < b.Bottom) return int(i);
  }
  return -1;
}

void THistoryChart::MouseMove(ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseMove(Shift, X, Y);
  const int at = DayAt(X, Y);
  // Moves within one day stop here, which spares building a face for each of them.
  if (at == Hover_) return;
  Hover_ = at;
  Refresh();
}

void THistoryChart::MouseLeave() {
  ui::TGraphicControl::MouseLeave();
  if (Hover_ < 0) return;
  Hover_ = -1;
  Refresh();
}

void THistoryChart::Select(int Index) {
  // Steps past either end stop at the first day or today: a week up from index 3 asks for -4 and
  // gets 0.
  Index = std::clamp(Index, 0, LastShown());
  if (Index == Selected_) return;
  Selected_ = Index;
  Refresh();
  // Sent after Selected_ is stored, so that a reader asking back finds the new day. An unchanged
  // selection sends nothing.
  NotifyAccessible(ui::aeFocus, Index);
}

bool THistoryChart::KeyDown(ui::TKey Key, ui::TShiftState Shift) {
  // Combinations with Ctrl or Alt are left unhandled for others to use.
  if (Shift & (ui::ssCtrl | ui::ssAlt)) return false;
  const int at = Selected_ >= 0 ? Selected_ : LastShown();
  const int step = Rtl_ ? -1 : 1;  // the arrows follow the screen: the past lies to the right in Arabic
  switch (Key) {
    case ui::kKeyLeft: Select(at - step); break;
    case ui::kKeyRight: Select(at + step); break;
    // In the grid a row is a week, so up from index 30 leads to 23.
    case ui::kKeyUp: Select(View_ == hvMonth ? at - 7 : at - 1); break;
    case ui::kKeyDown: Select(View_ == hvMonth ? at + 7 : at + 1); break;
    case ui::kKeyHome: Select(0); break;
    case ui::kKeyEnd: Select(LastShown()); break;
    default: return false;
  }
  return true;
}

void THistoryChart::FocusChanged(bool Focused) {
  // Chosen before the base class and the notification run, so both already find a valid item.
  if (Focused && Selected_ < 0) Selected_ = LastShown();
  ui::TGraphicControl::FocusChanged(Focused);
  if (Focused) NotifyAccessible(ui::aeFocus, Selected_);
}

void THistoryChart::Describe(ui::TAccessibleInfo& Info) const {
  ui::TGraphicControl::Describe(Info);
  Info.Role = ui::arGrouping;
  // A name given from outside is kept.
  if (Info.Name.empty()) Info.Name = Tr(View_ == hvWeek ? sLast7Days : sLast5Weeks);
  const THistoryChartFace f = Face();
  Info.Value = f.Summary + " \u00B7 " + f.SummaryMore;
}

// Future days are not offered, so the count matches the range DescribeItem accepts.
int THistoryChart::AccessibleItemCount() const { return LastShown() + 1; }

ui::TAccessibleInfo THistoryChart::DescribeItem(int Index) const {
  ui::TAccessibleInfo info;
  // Refused before the index reaches the list of days; the caller gets an empty description.
  if (Index < 0 || Index > LastShown()) return info;
  const THistoryChartFace f = Face();
  const THistoryChartDay& d = f.Days[size_t(Index)];
  info.Role = ui::arStaticText;
  info.Name = d.Spoken;
  // Boxes are relative to the chart; its own position is added here.
  info.Bounds = d.Box.Offset(Left(), Top());
  info.State = ui::asReadOnly | ui::asFocusable | ui::asSelectable;
  // A selected day is reported even without the focus, today standing in until one is chosen; the
  // focused state is added only while the chart has it.
  const int sel = Selected_ >= 0 ? Selected_ : LastShown();
  if (Index == sel) {
    info.State |= ui::asSelected;
    if (Focused()) info.State |= ui::asFocused;
  }
  return info;
}

int THistoryChart::FocusedItem() const {
  return Focused() ? (Selected_ >= 0 ? Selected_ : LastShown()) : -1;
}
