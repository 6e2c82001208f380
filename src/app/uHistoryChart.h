// The history chart: the last 7 days as stacked bars (breaks taken, skipped, postponed,
// held) with each day's name and time at the screen, or the last 5 weeks as a calendar of
// days shaded by the share of breaks taken; a summary line above, and the numbers of the
// day under the pointer or the keyboard's selection below. Drawn from its face (what it
// shows, a comparable value), so a chart that would look the same is not repainted.
// Lengths are designed at 96 dpi and scaled by PixelsPerInch; the chart mirrors in a
// right-to-left language (the newest day on the left).
#pragma once
#include <string>
#include <vector>

#include "app/uHistoryDays.h"
#include "draw/uPalette.h"
#include "ui/Controls.h"

enum THistoryView { hvWeek, hvMonth };

// One day of the chart as drawn.
struct THistoryChartDay {
  TDayTotals Totals;
  int Weekday = 1;      // 1 Monday .. 7 Sunday
  int DayOfMonth = 1;
  bool Future = false;  // after today (the month view's last week): not drawn
  ui::TRect Box;        // its column or cell, in the chart's client coordinates
  std::string Label;    // the name (week) or the date (month) under it or in it
  std::string Value;    // week: the time at the screen under the name
  std::string Spoken;   // the day's numbers as one sentence
  friend bool operator==(const THistoryChartDay&, const THistoryChartDay&) = default;
};

struct THistoryChartFace {
  int W = 0, H = 0, Ppi = 96;
  bool Rtl = false;
  THistoryView View = hvWeek;
  // Above: the breaks taken, then the time at the screen; below: a day's counts, then its
  // time at the screen with its first and last moment.
  std::string Summary, SummaryMore, Detail, DetailMore;
  std::vector<std::string> Legend;  // taken, skipped, postponed, held (week); weekday names (month)
  std::vector<THistoryChartDay> Days;  // oldest first
  int Selected = -1;                   // the day whose numbers are shown, -1 none
  bool FocusCue = false;
  int Scale = 4;                       // week: the count the bars' full height stands for
  // Colours: the palette's, or the system's under high contrast.
  ui::TColor Ground = 0, Text = 0, Muted = 0, Track = 0, Line = 0, Taken = 0, Skipped = 0,
             Postponed = 0, Held = 0, Ring = 0;
  friend bool operator==(const THistoryChartFace&, const THistoryChartFace&) = default;
};

// "6 h 40 min", "25 min" in the interface's language.
std::string FormatScreenTime(int64_t Seconds);
// "Tuesday: 8 taken, 1 skipped, 0 postponed, 0 held · 6 h 40 min at the screen, 08:55–17:30",
// or "Tuesday: nothing recorded"; the month view puts the date after the name.
std::string SpokenDay(const TDayTotals& Day, bool WithDate);
// Its parts: "8 taken, 1 skipped, 0 postponed, 0 held"; "6 h 40 min at the screen,
// 08:55–17:30" ("" without time at the screen).
std::string DayCountsText(const TDayTotals& Day);
std::string DayScreenText(const TDayTotals& Day);

class THistoryChart : public ui::TGraphicControl {
 public:
  explicit THistoryChart(ui::TComponent* AOwner);

  // What it shows; each call repaints when the chart changes.
  void SetDays(const THistoryDays* Days);  // not owned; nullptr: nothing recorded
  void SetToday(THistoryDay Today);
  void SetView(THistoryView View);
  void SetKeeping(bool Keeping);           // off: the chart says how to switch it on
  void SetRightToLeft(bool Rtl);
  void SetPixelsPerInch(int Ppi);
  // After the days, the language or the colours changed.
  void Refresh();

  THistoryView View() const { return View_; }
  THistoryDay Today() const { return Today_; }
  int Hovered() const { return Hover_; }
  int Selected() const { return Selected_; }  // the keyboard's day, -1 before it moved
  THistoryChartFace Face() const;
  const THistoryChartFace& ShownFace() const { return Shown_; }

  void Paint() override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  // Left and Right (swapped right to left), Up and Down (a week in the month view), Home
  // and End move the selected day.
  bool KeyDown(ui::TKey Key, ui::TShiftState Shift) override;
  void FocusChanged(bool Focused) override;
  void Describe(ui::TAccessibleInfo& Info) const override;
  int AccessibleItemCount() const override;
  ui::TAccessibleInfo DescribeItem(int Index) const override;
  int FocusedItem() const override;

 private:
  int S(int V) const;  // a design length in device pixels
  int DayCount() const { return View_ == hvWeek ? 7 : 35; }
  THistoryDay FirstDay() const;  // the oldest day shown
  int LastShown() const;         // the index of today
  int DayAt(int X, int Y) const;  // -1 outside every day
  void Select(int Index);

  const THistoryDays* Days_ = nullptr;  // not owned
  THistoryDay Today_ = 0;
  THistoryView View_ = hvWeek;
  bool Keeping_ = false, Rtl_ = false;
  int Ppi_ = 96;
  int Hover_ = -1, Selected_ = -1;
  THistoryChartFace Shown_;  // what the last paint drew
};
