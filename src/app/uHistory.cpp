// The journal's file format (CSV rows of events) and the journal of one run.
#include "app/uHistory.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "app/uSettingsFile.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

namespace {

// Turns events into CSV lines and back, and keeps one run's journal file in step with its daily
// totals. FormatHistoryRow and ParseHistoryLine mirror each other: what one writes, down to names,
// offsets and quoting, the other must accept. THistoryJournal is to be loaded before it appends,
// since Load finds out whether the file still needs a header or ends inside a line. Append acts on
// those two flags and clears them only after a successful write. The names below stand in the
// order of THistoryEvent, whose values index them.
constexpr std::array<std::string_view, kHistoryEventCount> kEventNames = {
    "started",  "stopped", "work started", "heads-up", "break started",
    "break ended", "postponed", "held", "released", "paused",
    "resumed", "away", "slept", "off hours began", "off hours ended"};
// The empty first name belongs to hbNone, so a row without a break has an empty field that reads
// back as hbNone.
constexpr std::array<std::string_view, kHistoryBreakCount> kKindNames = {"", "break", "long break",
                                                                      "eye break"};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's
// algorithms).
int64_t DaysFromCivil(int64_t Y, unsigned M, unsigned D) {
  // Years are counted from March, which puts the leap day last and makes the month lengths a plain
  // formula. 1970-01-01 becomes year 1969, era 4, year of era 369, day of year 306; 584388 +
  // 135080 - 719468 gives 0.
  Y -= M <= 2;
  const int64_t era = (Y >= 0 ? Y : Y - 399) / 400;
  const unsigned yoe = unsigned(Y - era * 400);
  const unsigned doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}
void CivilFromDays(int64_t Z, int64_t& Y, unsigned& M, unsigned& D) {
  Z += 719468;
  // Rounds down for negative day numbers too, so that doe stays within 0..146096.
  const int64_t era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const unsigned doe = unsigned(Z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  Y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  D = doy - (153 * mp + 2) / 5 + 1;
  M = mp < 10 ? mp + 3 : mp - 9;
  Y += M <= 2;
}

bool Digits(std::string_view S, size_t At, size_t N, int& Out) {
  // Checked before any character is read, so callers may ask past the end. Out may hold a partial
  // number after a false.
  if (At + N > S.size()) return false;
  Out = 0;
  for (size_t i = At; i < At + N; ++i) {
    if (S[i] < '0' || S[i] > '9') return false;
    Out = Out * 10 + (S[i] - '0');
  }
  return true;
}

// One CSV field, quoted where a spreadsheet needs it.
void AppendField(std::string& Out, std::string_view Field) {
  // Line breaks are not looked for here: FormatHistoryRow has already blanked them. The text a "b"
  // is written as "a ""b""".
  bool quote = !Field.empty() && (Field.front() == ' ' || Field.back() == ' ');
  for (char c : Field)
    if (c == ',' || c == '"') quote = true;
  if (!quote) {
    Out += Field;
    return;
  }
  Out += '"';
  for (char c : Field) {
    if (c == '"') Out += '"';
    Out += c;
  }
  Out += '"';
}

// Splits a line into its CSV fields; false when a quote is left open or text follows a
// closing quote.
bool SplitFields(std::string_view Line, std::array<std::string, 5>& Fields, size_t& Count) {
  Count = 0;
  size_t at = 0;
  for (;;) {
    std::string field;
    if (at < Line.size() && Line[at] == '"') {
      ++at;
      for (;;) {
        if (at >= Line.size()) return false;  // open quote: a torn or broken row
        if (Line[at] == '"') {
          if (at + 1 < Line.size() && Line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += Line[at++];
      }
      if (at < Line.size() && Line[at] != ',') return false;
    } else {
      // A comma at the very end leaves at equal to the line's size, which yields one last empty
      // field. Rows without a detail end that way and still count five.
      const size_t end = std::min(Line.find(',', at), Line.size());
      field.assign(Line.substr(at, end - at));
      at = end;
    }
    // Fields beyond the fifth are counted but not kept.
    if (Count < Fields.size()) Fields[Count] = std::move(field);
    ++Count;
    if (at >= Line.size()) return true;
    ++at;  // the comma
  }
}

}  // namespace

void CivilDateOf(THistoryDay Day, int& Year, int& Month, int& DayOfMonth) {
  int64_t y;
  unsigned m, d;
  CivilFromDays(Day, y, m, d);
  Year = int(y);
  Month = int(m);
  DayOfMonth = int(d);
}

std::string_view HistoryEventName(THistoryEvent Event) {
  // A value outside the enum gives an empty name, which ParseHistoryLine refuses as an event.
  return Event >= 0 && Event < kHistoryEventCount ? kEventNames[size_t(Event)] : "";
}
std::string_view HistoryBreakName(THistoryBreak Kind) {
  return Kind >= 0 && Kind < kHistoryBreakCount ? kKindNames[size_t(Kind)] : "";
}

std::string FormatHistoryTime(int64_t Utc, int32_t Offset) {
  // Rounded before the local time is derived from it, so that the printed time and offset together
  // still name exactly Utc. Utc 0 with offset 5400 gives 1970-01-01T01:30:00+01:30.
  const int32_t minutes = int32_t(ui::RoundHalfEven(Offset / 60.0));
  const int64_t local = Utc + int64_t(minutes) * 60;
  const int64_t day = HistoryDayOf(local);
  const int64_t sec = local - day * 86400;
  int64_t y;
  unsigned m, d;
  CivilFromDays(day, y, m, d);
  const int off = minutes < 0 ? -minutes : minutes;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", (long long)y, m, d,
                int(sec / 3600), int(sec / 60 % 60), int(sec % 60), minutes < 0 ? '-' : '+',
                off / 60, off % 60);
  return buf;
}

bool ParseHistoryTime(std::string_view S, int64_t& Utc, int32_t& Offset) {
  int y, mo, d, h, mi, se;
  // The size is tested before the first separator is indexed; 19 characters reach to the end of
  // the seconds.
  if (!Digits(S, 0, 4, y) || S.size() < 19 || S[4] != '-' || !Digits(S, 5, 2, mo) || S[7] != '-' ||
      !Digits(S, 8, 2, d) || S[10] != 'T' || !Digits(S, 11, 2, h) || S[13] != ':' ||
      !Digits(S, 14, 2, mi) || S[16] != ':' || !Digits(S, 17, 2, se))
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 60) return false;
  size_t at = 19;
  if (at < S.size() && (S[at] == '.' || S[at] == ',')) {
    ++at;
    const size_t digits = at;
    while (at < S.size() && S[at] >= '0' && S[at] <= '9') ++at;
    // A separator without a digit after it is refused.
    if (at == digits) return false;
  }
  int32_t off = 0;
  if (at < S.size() && S[at] == 'Z') {
    ++at;
  } else {
    int oh, om;
    if (at >= S.size() || (S[at] != '+' && S[at] != '-') || !Digits(S, at + 1, 2, oh) ||
        at + 3 >= S.size() || S[at + 3] != ':' || !Digits(S, at + 4, 2, om) || oh > 23 || om > 59)
      return false;
    // The sign covers hours and minutes alike: -01:30 is -5400.
    off = (oh * 3600 + om * 60) * (S[at] == '-' ? -1 : 1);
    at += 6;
  }
  if (at != S.size()) return false;
  const int64_t local = DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + se;
  // The results are set only once the whole text has passed; a failed call leaves them alone.
  Utc = local - off;
  Offset = off;
  return true;
}

int64_t UnixSecondsOf(double UtcDays) {
  // 25569 is the day number of 1970-01-01 in this count, so 25569.5 gives 43200.
  return ui::RoundHalfEven((UtcDays - 25569.0) * 86400.0);
}

std::string_view HistoryHeader() { return "time,event,kind,seconds,detail\r\n"; }

std::string FormatHistoryRow(const THistoryRow& Row) {
  std::string detail = Row.Detail;
  // Has to happen before the row is built: the reader splits at line feeds without regard to
  // quotes, so one inside the detail would tear the row. The cast keeps UTF-8 bytes from 0x80 up
  // from counting as negative and being blanked.
  for (char& c : detail)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  std::string out;
  out.reserve(64 + detail.size());
  out += FormatHistoryTime(Row.Utc, Row.Offset);
  out += ',';
  AppendField(out, HistoryEventName(Row.Event));
  out += ',';
  AppendField(out, HistoryBreakName(Row.Kind));
  out += ',';
  // Clamped because ParseHistoryLine refuses negative seconds.
  out += std::to_string(Row.Seconds < 0 ? 0 : Row.Seconds);
  out += ',';
  AppendField(out, detail);
  out += "\r\n";
  return out;
}

bool ParseHistoryLine(std::string_view Line, THistoryRow& Row) {
  std::array<std::string, 5> f;
  size_t count = 0;
  if (!SplitFields(Line, f, count) || count < 5) return false;
  int64_t utc;
  int32_t offset;
  // The header line drops out here, as "time" is not a time.
  if (!ParseHistoryTime(f[0], utc, offset)) return false;
  int event = -1, kind = -1;
  for (int i = 0; i < kHistoryEventCount; ++i)
    if (f[1] == kEventNames[size_t(i)]) event = i;
  for (int i = 0; i < kHistoryBreakCount; ++i)
    if (f[2] == kKindNames[size_t(i)]) kind = i;
  if (event < 0 || kind < 0) return false;
  int64_t seconds = 0;
  const char* first = f[3].data();
  const char* last = first + f[3].size();
  const auto [end, ec] = std::from_chars(first, last, seconds);
  // Refuses an empty field, an overflow and trailing text such as "12x".
  if (ec != std::errc() || end != last || seconds < 0) return false;
  // Row is touched only from here on, and every field is set, so a caller can reuse one row
  // without leftovers.
  Row.Utc = utc;
  Row.Offset = offset;
  Row.Event = THistoryEvent(event);
  Row.Kind = THistoryBreak(kind);
  Row.Seconds = seconds;
  Row.Detail = std::move(f[4]);
  return true;
}

std::vector<THistoryRow> ParseHistory(std::string_view Bytes) {
  std::vector<THistoryRow> rows;
  ForEachHistoryRow(Bytes, [&](const THistoryRow& R) { rows.push_back(R); });
  return rows;
}

std::string HistoryFilePathFor(const std::string& SettingsPath) {
  const std::string folder = FolderOf(SettingsPath);
  if (folder.empty()) return "history.csv";
  // The settings path's own separator.
  const size_t cut = SettingsPath.find_last_of("\\/");
  // The cut is used unchecked: a non-empty folder must mean that the path holds a separator.
  return folder + SettingsPath[cut] + "history.csv";
}

// --- the journal of a run ---

THistoryJournal::THistoryJournal(std::string Path) : Path_(std::move(Path)) {}

void THistoryJournal::Load() {
  // Emptied first, or a second Load would count the rows twice.
  Days_.Clear();
  std::optional<std::string> bytes;
  try {
    bytes = ui::ReadFileBytes(Path_);
  } catch (const ui::EFileError&) {
    // Locked or denied: the totals start empty; appending still adds to the file.
    HeaderDue_ = false;
    // The end of the file is unknown, so the next row brings its own line end; at worst this adds
    // an empty line, which reading skips.
    LineOpen_ = true;
    return;
  }
  HeaderDue_ = !bytes || bytes->empty();
  LineOpen_ = bytes && !bytes->empty() && bytes->back() != '\n';
  if (bytes) ForEachHistoryRow(*bytes, [&](const THistoryRow& R) { Days_.Add(R); });
}

bool THistoryJournal::Append(const THistoryRow& Row) {
  std::string bytes;
  // A torn last line gets its own line end, so that it stays one skipped line and the new
  // row starts clean.
  if (LineOpen_) bytes += "\r\n";
  // Both flags are set after a failed write to a new file. The header then follows the line end
  // and may appear twice, which reading tolerates.
  if (HeaderDue_) bytes += HistoryHeader();
  bytes += FormatHistoryRow(Row);
  Days_.Add(Row);  // the totals show what happened, written or not
  try {
    ui::ForceDirectories(FolderOf(Path_).empty() ? "." : FolderOf(Path_));
    ui::AppendFileBytes(Path_, bytes);
  } catch (const ui::EFileError& e) {
    LineOpen_ = true;  // part of the bytes may have reached the file
    if (!Failed_) Failure_ = e.Reason().empty() ? e.what() : e.Reason();
    Failed_ = true;
    return false;
  }
  LineOpen_ = false;
  HeaderDue_ = false;
  return true;
}

bool THistoryJournal::Clear() {
  const bool gone = ui::DeleteFile(Path_);
  // The totals and flags change only when the file is gone, so after a failure they still match
  // it.
  if (gone) {
    Days_.Clear();
    HeaderDue_ = true;
    LineOpen_ = false;
  }
  return gone;
}

std::optional<std::string> THistoryJournal::TakeFailure() {
  // FailureTaken_ is not reset by Load or Clear, so one journal object reports at most one
  // failure.
  if (!Failed_ || FailureTaken_) return std::nullopt;
  FailureTaken_ = true;
  return Failure_;
}
