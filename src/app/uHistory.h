// The history of the working day: the journal file (history.csv, beside the settings file),
// one CSV row per event of the scheduler, written as it happens and only ever appended, and
// its reading back into rows. Rows torn by a crash or a full disk, and any line that is not
// a row, are skipped on reading; nothing around them is lost. Pure but for THistoryJournal,
// which reads and appends the file through the toolkit's file services.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/uHistoryDays.h"

// What happened. The names in the file are the column "event" (HistoryEventName).
enum THistoryEvent : int32_t {
  heStarted,        // the program started
  heStopped,        // the program ended (Quit)
  heWorkStarted,    // a work period started; Seconds its length, Detail why
  heHeadsUp,        // the heads-up notice; Seconds left before the break
  heBreakStarted,   // Seconds: the planned length
  heBreakEnded,     // Seconds: how long it lasted; Detail: completed, skipped, sleep, quit
  hePostponed,      // Seconds: by how much
  heHeld,           // a due break held; Detail: the reason
  heReleased,       // the hold ended; Seconds: how long it held
  hePaused,         // Seconds: the pause's length (0: until resumed); Detail: until when
  heResumed,        // Seconds: how long it paused
  heAway,           // time away from the keyboard: the row's time is its start, Seconds its
                    // length; Detail: counted (as a break) or not counted
  heSlept,          // the computer slept (or the clock jumped): its start, Seconds its length
  heOffHoursBegan,  // outside working hours: no breaks
  heOffHoursEnded,
  kHistoryEventCount
};
enum THistoryBreak : int32_t { hbNone, hbBreak, hbLongBreak, hbEyeBreak, kHistoryBreakCount };

// The words of the file: stable, in English whatever the interface language, so that a
// spreadsheet or a script reads every user's file the same way.
std::string_view HistoryEventName(THistoryEvent Event);
std::string_view HistoryBreakName(THistoryBreak Kind);  // "" for hbNone
// How a break ended, and whether time away counted as a break (the Detail of those rows).
inline constexpr std::string_view kEndCompleted = "completed", kEndSkipped = "skipped",
                                  kEndSleep = "sleep", kEndQuit = "quit";
inline constexpr std::string_view kAwayCounted = "counted", kAwayNotCounted = "not counted";

struct THistoryRow {
  int64_t Utc = 0;     // seconds since 1970-01-01 00:00 UTC
  int32_t Offset = 0;  // the local time's distance from UTC then, seconds (+3600: an hour ahead)
  THistoryEvent Event = heStarted;
  THistoryBreak Kind = hbNone;
  int64_t Seconds = 0;  // never negative
  std::string Detail;   // one line
  friend bool operator==(const THistoryRow&, const THistoryRow&) = default;
};

// "2026-01-05T09:00:00+01:00": the local time with its offset (ISO 8601), which names the
// moment in UTC and the day the user lived it. Offsets are written to the minute.
std::string FormatHistoryTime(int64_t Utc, int32_t Offset);
// The same form read back (also "Z" for UTC, and a fraction of a second, dropped).
bool ParseHistoryTime(std::string_view Text, int64_t& Utc, int32_t& Offset);
// A date-time in UTC (days since 1899-12-30) as seconds since 1970, rounded to the second.
int64_t UnixSecondsOf(double UtcDays);

// The file's first line, and one row as a line of it (CRLF at its end). A field with a
// comma, a quote or a blank at either end is quoted, quotes doubled, as spreadsheets read
// them; line breaks and other control characters in Detail become blanks.
std::string_view HistoryHeader();  // "time,event,kind,seconds,detail\r\n"
std::string FormatHistoryRow(const THistoryRow& Row);
// Every whole row of a journal's bytes, in file order. A line is skipped when it is not a
// row: the header, a line without its line end (torn by a crash), a quote left open, an
// unknown event or kind, a time or a number that does not read. A line with more fields
// than five keeps its first five (a later version may add columns).
std::vector<THistoryRow> ParseHistory(std::string_view Bytes);
// The same, handing each row to Visit as it is read (no vector of rows is kept).
template <class Fn>
void ForEachHistoryRow(std::string_view Bytes, Fn&& Visit);
bool ParseHistoryLine(std::string_view Line, THistoryRow& Row);

// "history.csv" in the settings file's folder.
std::string HistoryFilePathFor(const std::string& SettingsPath);

// The journal of one run: read once at start into daily totals, then appended to as events
// happen, each row flushed to the disk before Append returns. A row that cannot be written
// is lost, never retried, and stops nothing; the first failure of the run waits to be
// reported (TakeFailure), later ones are not.
class THistoryJournal {
 public:
  explicit THistoryJournal(std::string Path);
  const std::string& Path() const { return Path_; }

  // Reads the file into the totals (once, at start; again after Clear). A file that cannot
  // be read leaves the totals empty; rows are still appended to it.
  void Load();
  // Writes the row (with the header first into a new or emptied file) and counts it in the
  // totals. False when it could not be written.
  bool Append(const THistoryRow& Row);
  // Removes the file and forgets the totals; false when the file could not be removed.
  bool Clear();
  // The reason of the first failure to write in this run, once; nothing afterwards.
  std::optional<std::string> TakeFailure();

  const THistoryDays& Days() const { return Days_; }

 private:
  std::string Path_;
  THistoryDays Days_;
  bool HeaderDue_ = true;    // the file is missing or empty
  bool LineOpen_ = false;    // the file may end inside a line (torn, or a failed write)
  bool Failed_ = false;      // a write failed in this run
  bool FailureTaken_ = false;
  std::string Failure_;
};

// --- implementation of the template ---
template <class Fn>
void ForEachHistoryRow(std::string_view Bytes, Fn&& Visit) {
  if (Bytes.substr(0, 3) == "\xEF\xBB\xBF") Bytes.remove_prefix(3);
  THistoryRow row;
  size_t at = 0;
  while (at < Bytes.size()) {
    const size_t end = Bytes.find('\n', at);
    if (end == std::string_view::npos) break;  // torn: no line end
    std::string_view line = Bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (ParseHistoryLine(line, row)) Visit(row);
    at = end + 1;
  }
}
