// The journal's file format (CSV rows of events) and the journal of one run.
#include "app/uHistory.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "app/uSettingsFile.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

namespace {

constexpr std::array<std::string_view, kHistoryEventCount> kEventNames = {
    "started",  "stopped", "work started", "heads-up", "break started",
    "break ended", "postponed", "held", "released", "paused",
    "resumed", "away", "slept", "off hours began", "off hours ended"};
constexpr std::array<std::string_view, kHistoryBreakCount> kKindNames = {"", "break", "long break",
                                                                      "eye break"};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's
// algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// One CSV field, quoted where a spreadsheet needs it.
void AppendField(std::string& out, std::string_view field) {
  bool quote = !field.empty() && (field.front() == ' ' || field.back() == ' ');
  for (char c : field)
    if (c == ',' || c == '"') quote = true;
  if (!quote) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Splits a line into its CSV fields; false when a quote is left open or text follows a
// closing quote.
bool SplitFields(std::string_view line, std::array<std::string, 5>& fields, size_t& count) {
  count = 0;
  size_t at = 0;
  for (;;) {
    std::string field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      for (;;) {
        if (at >= line.size()) return false;  // open quote: a torn or broken row
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
      if (at < line.size() && line[at] != ',') return false;
    } else {
      const size_t end = std::min(line.find(',', at), line.size());
      field.assign(line.substr(at, end - at));
      at = end;
    }
    if (count < fields.size()) fields[count] = std::move(field);
    ++count;
    if (at >= line.size()) return true;
    ++at;  // the comma
  }
}

}  // namespace

void CivilDateOf(THistoryDay day, int& year, int& month, int& dayOfMonth) {
  int64_t y;
  unsigned m, d;
  CivilFromDays(day, y, m, d);
  year = int(y);
  month = int(m);
  dayOfMonth = int(d);
}

std::string_view HistoryEventName(THistoryEvent event) {
  return event >= 0 && event < kHistoryEventCount ? kEventNames[size_t(event)] : "";
}
std::string_view HistoryBreakName(THistoryBreak kind) {
  return kind >= 0 && kind < kHistoryBreakCount ? kKindNames[size_t(kind)] : "";
}

std::string FormatHistoryTime(int64_t utc, int32_t offset) {
  const int32_t minutes = int32_t(ui::RoundHalfEven(offset / 60.0));
  const int64_t local = utc + int64_t(minutes) * 60;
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

bool ParseHistoryTime(std::string_view s, int64_t& utc, int32_t& offset) {
  int y, mo, d, h, mi, se;
  if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
      !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' ||
      !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, se))
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 60) return false;
  size_t at = 19;
  if (at < s.size() && (s[at] == '.' || s[at] == ',')) {
    ++at;
    const size_t digits = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    if (at == digits) return false;
  }
  int32_t off = 0;
  if (at < s.size() && s[at] == 'Z') {
    ++at;
  } else {
    int oh, om;
    if (at >= s.size() || (s[at] != '+' && s[at] != '-') || !Digits(s, at + 1, 2, oh) ||
        at + 3 >= s.size() || s[at + 3] != ':' || !Digits(s, at + 4, 2, om) || oh > 23 || om > 59)
      return false;
    off = (oh * 3600 + om * 60) * (s[at] == '-' ? -1 : 1);
    at += 6;
  }
  if (at != s.size()) return false;
  const int64_t local = DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + se;
  utc = local - off;
  offset = off;
  return true;
}

int64_t UnixSecondsOf(double utcDays) {
  return ui::RoundHalfEven((utcDays - 25569.0) * 86400.0);
}

std::string_view HistoryHeader() { return "time,event,kind,seconds,detail\r\n"; }

std::string FormatHistoryRow(const THistoryRow& row) {
  std::string detail = row.Detail;
  for (char& c : detail)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  std::string out;
  out.reserve(64 + detail.size());
  out += FormatHistoryTime(row.Utc, row.Offset);
  out += ',';
  AppendField(out, HistoryEventName(row.Event));
  out += ',';
  AppendField(out, HistoryBreakName(row.Kind));
  out += ',';
  out += std::to_string(row.Seconds < 0 ? 0 : row.Seconds);
  out += ',';
  AppendField(out, detail);
  out += "\r\n";
  return out;
}

bool ParseHistoryLine(std::string_view line, THistoryRow& row) {
  std::array<std::string, 5> f;
  size_t count = 0;
  if (!SplitFields(line, f, count) || count < 5) return false;
  int64_t utc;
  int32_t offset;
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
  if (ec != std::errc() || end != last || seconds < 0) return false;
  row.Utc = utc;
  row.Offset = offset;
  row.Event = THistoryEvent(event);
  row.Kind = THistoryBreak(kind);
  row.Seconds = seconds;
  row.Detail = std::move(f[4]);
  return true;
}

std::vector<THistoryRow> ParseHistory(std::string_view bytes) {
  std::vector<THistoryRow> rows;
  ForEachHistoryRow(bytes, [&](const THistoryRow& r) { rows.push_back(r); });
  return rows;
}

std::string HistoryFilePathFor(const std::string& settingsPath) {
  const std::string folder = FolderOf(settingsPath);
  if (folder.empty()) return "history.csv";
  // The settings path's own separator.
  const size_t cut = settingsPath.find_last_of("\\/");
  return folder + settingsPath[cut] + "history.csv";
}

// --- the journal of a run ---

THistoryJournal::THistoryJournal(std::string path) : Path_(std::move(path)) {}

void THistoryJournal::Load() {
  Days_.Clear();
  std::optional<std::string> bytes;
  try {
    bytes = ui::ReadFileBytes(Path_);
  } catch (const ui::EFileError&) {
    // Locked or denied: the totals start empty; appending still adds to the file.
    HeaderDue_ = false;
    LineOpen_ = true;
    return;
  }
  HeaderDue_ = !bytes || bytes->empty();
  LineOpen_ = bytes && !bytes->empty() && bytes->back() != '\n';
  if (bytes) ForEachHistoryRow(*bytes, [&](const THistoryRow& r) { Days_.Add(r); });
}

bool THistoryJournal::Append(const THistoryRow& row) {
  std::string bytes;
  // A torn last line gets its own line end, so that it stays one skipped line and the new
  // row starts clean.
  if (LineOpen_) bytes += "\r\n";
  if (HeaderDue_) bytes += HistoryHeader();
  bytes += FormatHistoryRow(row);
  Days_.Add(row);  // the totals show what happened, written or not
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
  if (gone) {
    Days_.Clear();
    HeaderDue_ = true;
    LineOpen_ = false;
  }
  return gone;
}

std::optional<std::string> THistoryJournal::TakeFailure() {
  if (!Failed_ || FailureTaken_) return std::nullopt;
  FailureTaken_ = true;
  return Failure_;
}
