// The history journal: its rows as a spreadsheet reads them, reading back what a crash, a
// full disk or a stranger's file leaves, and the journal's appends on the headless files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/uHistory.h"
#include "ui/Services.h"
#include "ui/headless/Headless.h"

namespace {

// 2026-01-05 09:00:00 at +01:00 (a Monday).
constexpr int64_t kMonday9 = 1767600000;

// The default offset of 3600 puts kMonday9 at 09:00 local time, so expected texts in this file
// read 09:00 although the instant is 08:00 UTC.
THistoryRow Row(int64_t utc, THistoryEvent e, THistoryBreak k = hbNone, int64_t s = 0,
                std::string detail = {}, int32_t offset = 3600) {
  THistoryRow r;
  r.Utc = utc;
  r.Offset = offset;
  r.Event = e;
  r.Kind = k;
  r.Seconds = s;
  r.Detail = std::move(detail);
  return r;
}

// Binary mode keeps each \r\n as it is on disk, so the tests can compare bytes and sizes. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The written text is local time plus its offset. With 5 * 3600 + 1800 = 19800 s, 08:00 UTC
// becomes 13:30 and ends in +05:30. Taking 8 hours and one second off kMonday9 lands on 23:59:59
// of the day before, which checks the borrow across midnight.
TEST(HistoryFormat, TimesCarryTheLocalOffsetAndReadBack) {
  struct Case {
    int64_t utc;
    int32_t offset;
    const char* text;
  } cases[] = {
      {kMonday9, 3600, "2026-01-05T09:00:00+01:00"},
      {kMonday9, 0, "2026-01-05T08:00:00+00:00"},
      {kMonday9, -5 * 3600, "2026-01-05T03:00:00-05:00"},
      {kMonday9, 5 * 3600 + 1800, "2026-01-05T13:30:00+05:30"},
      {kMonday9 - 8 * 3600 - 1, 0, "2026-01-04T23:59:59+00:00"},  // the day before
      {951782400, 0, "2000-02-29T00:00:00+00:00"},                   // a leap day
  };
  // Each case runs both ways. The offset is checked apart from the instant, because two texts can
  // name the same instant with different offsets.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatHistoryTime(c.utc, c.offset), c.text);
    int64_t utc = 0;
    int32_t offset = 0;
    ASSERT_TRUE(ParseHistoryTime(c.text, utc, offset)) << c.text;
    EXPECT_EQ(utc, c.utc) << c.text;
    EXPECT_EQ(offset, c.offset) << c.text;
  }
  int64_t utc;
  int32_t offset;
  // The reader takes more than the formatter writes: Z in place of +00:00, and a fraction of a
  // second.
  EXPECT_TRUE(ParseHistoryTime("2026-01-05T08:00:00Z", utc, offset));
  EXPECT_EQ(utc, kMonday9);
  EXPECT_TRUE(ParseHistoryTime("2026-01-05T08:00:00.250Z", utc, offset));
  // These fail in turn for no text, no time, month 13, no offset, a one-digit offset hour, text
  // after the end, and a non-digit in the year.
  for (const char* bad : {"", "2026-01-05", "2026-13-05T08:00:00Z", "2026-01-05T08:00:00",
                          "2026-01-05T08:00:00+1:00", "2026-01-05T08:00:00Zjunk", "x026-01-05T08:00:00Z"})
    EXPECT_FALSE(ParseHistoryTime(bad, utc, offset)) << bad;
}

TEST(HistoryFormat, RowsAreQuotedForSpreadsheetsAndReadBackAsWritten) {
  EXPECT_EQ(HistoryHeader(), "time,event,kind,seconds,detail\r\n");
  EXPECT_EQ(FormatHistoryRow(Row(kMonday9, heBreakEnded, hbLongBreak, 900, "completed")),
            "2026-01-05T09:00:00+01:00,break ended,long break,900,completed\r\n");
  // The comma and the quotes force quoting, inner quotes are doubled, and the trailing blank stays
  // inside the closing quote.
  EXPECT_EQ(FormatHistoryRow(Row(kMonday9, heHeld, hbBreak, 0, "a call, \"Team\" ")),
            "2026-01-05T09:00:00+01:00,held,break,0,\"a call, \"\"Team\"\" \"\r\n");
  // A line break in a detail would split the row: it becomes a blank.
  EXPECT_EQ(FormatHistoryRow(Row(kMonday9, hePaused, hbNone, 3600, "until\r\nnoon")),
            "2026-01-05T09:00:00+01:00,paused,,3600,until  noon\r\n");

  // The rows cover what a round trip could lose: an empty detail, a comma together with quotes, no
  // kind, and an offset west of UTC.
  std::vector<THistoryRow> rows = {
      Row(kMonday9, heWorkStarted, hbNone, 2400, "start"),
      Row(kMonday9 + 2340, heHeadsUp, hbBreak, 60),
      Row(kMonday9 + 2400, heBreakStarted, hbBreak, 300),
      Row(kMonday9 + 2700, heBreakEnded, hbBreak, 300, "completed"),
      Row(kMonday9 + 2800, heHeld, hbBreak, 0, "call, \"video\""),
      Row(kMonday9 + 2900, heAway, hbNone, 600, "not counted", -7 * 3600),
  };
  std::string file(HistoryHeader());
  for (const auto& r : rows) file += FormatHistoryRow(r);
  EXPECT_EQ(ParseHistory(file), rows);
}

// The parser works line by line: a bad line costs only itself, and the header is optional. Row b
// is 2400 s after 09:00, so its text starts "2026-01-05T09:40:00+01:00,"; cutting at 20 bytes
// stops just after the plus sign, cutting at 30 stops inside the event name. An open quote does
// not run on into the next line, which fits a formatter that never writes a line break in a
// detail. The garbage case passes its length because its first byte is zero and would otherwise
// end the string.
TEST(HistoryFormat, ReadingSkipsTornAndForeignLinesAndKeepsTheRest) {
  const THistoryRow a = Row(kMonday9, heWorkStarted, hbNone, 2400, "start");
  const THistoryRow b = Row(kMonday9 + 2400, heBreakStarted, hbBreak, 300);
  const std::string ra = FormatHistoryRow(a), rb = FormatHistoryRow(b);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<THistoryRow> rows;
  } cases[] = {
      {"torn last row", std::string(HistoryHeader()) + ra + rb.substr(0, 20), {a}},
      {"torn row given its own line end later", ra + rb.substr(0, 30) + "\r\n" + rb, {a, b}},
      {"LF line ends and a byte-order mark", "\xEF\xBB\xBF" + ra.substr(0, ra.size() - 2) + "\n" + rb, {a, b}},
      {"an open quote spoils only its line", "2026-01-05T09:00:00+01:00,held,break,0,\"open\r\n" + rb, {b}},
      {"unknown event or kind", "2026-01-05T09:00:00+01:00,nap,,0,\r\n2026-01-05T09:00:00+01:00,held,coffee,0,\r\n" + rb, {b}},
      {"bad numbers", "2026-01-05T09:00:00+01:00,held,,-1,\r\n2026-01-05T09:00:00+01:00,held,,1x,\r\n" + rb, {b}},
      {"too few fields", "2026-01-05T09:00:00+01:00,held,break\r\n" + rb, {b}},
      {"later columns ignored", ra.substr(0, ra.size() - 2) + ",extra,more\r\n", {a}},
      {"garbage", std::string("\x00\xFF\xFE,,\"\r\n\n\n,,,,\r\nPK\x03\x04", 20), {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHistory(c.bytes), c.rows) << c.name;
}

// The name after the last separator is replaced, whichever slash the path uses; with no folder the
// result is the bare file name.
TEST(HistoryFormat, TheFileLivesBesideTheSettings) {
  EXPECT_EQ(HistoryFilePathFor("C:\\Users\\a\\AppData\\Local\\Lullwick\\Lullwick.cfg"),
            "C:\\Users\\a\\AppData\\Local\\Lullwick\\history.csv");
  EXPECT_EQ(HistoryFilePathFor("/home/a/.config/lullwick/Lullwick.cfg"),
            "/home/a/.config/lullwick/history.csv");
  EXPECT_EQ(HistoryFilePathFor("Lullwick.cfg"), "history.csv");
}

// Members are initialised in the order declared: the session exists before the environment is
// asked for the folder, and path needs dir. The folder is not created here, so a test that writes
// its own file first has to create it.
class HistoryJournalTest : public ::testing::Test {
 protected:
  ui::headless::Session session;
  std::string dir = ui::GetEnvironmentVariable("LOCALAPPDATA") + "/Lullwick";
  std::string path = dir + "/history.csv";
};

TEST_F(HistoryJournalTest, RowsAreAppendedAfterTheHeaderAndCountedAtOnce) {
  THistoryJournal j(path);
  j.Load();  // no folder, no file
  EXPECT_TRUE(j.Days().Empty());
  // This first append has to create the folder, the file and the header, since Load found none of
  // them.
  ASSERT_TRUE(j.Append(Row(kMonday9, heWorkStarted, hbNone, 2400, "start")));
  ASSERT_TRUE(j.Append(Row(kMonday9 + 2400, heBreakStarted, hbBreak, 300)));
  ASSERT_TRUE(j.Append(Row(kMonday9 + 2700, heBreakEnded, hbBreak, 300, "completed")));
  const std::string text = ReadAll(path);
  EXPECT_EQ(text.substr(0, HistoryHeader().size()), HistoryHeader());
  EXPECT_EQ(ParseHistory(text).size(), 3u);
  // The day is looked up by local time, hence the added 3600 for the rows' offset. ScreenSeconds
  // is the 40 minutes from 09:00 to the break at 09:40; the break's own 300 s are not in it.
  const TDayTotals today = j.Days().Day(HistoryDayOf(kMonday9 + 3600));
  EXPECT_EQ(today.Taken, 1);
  EXPECT_EQ(today.ScreenSeconds, 2400);

  // The next run reads the same totals and adds to the same file, without a second header.
  THistoryJournal next(path);
  next.Load();
  // Totals counted row by row while appending must equal those rebuilt from the file.
  EXPECT_EQ(next.Days().All(), j.Days().All());
  ASSERT_TRUE(next.Append(Row(kMonday9 + 2800, heStopped)));
  const std::string after = ReadAll(path);
  EXPECT_EQ(after.substr(0, text.size()), text);  // nothing before is rewritten
  // The search starts at 1 to step over the header at position 0, so a hit would be a second one.
  EXPECT_EQ(after.find("time,event", 1), std::string::npos);
}

TEST_F(HistoryJournalTest, ATornLastRowGetsItsOwnLineBeforeTheNextRow) {
  std::filesystem::create_directories(dir);
  const std::string good = std::string(HistoryHeader()) + FormatHistoryRow(Row(kMonday9, heWorkStarted, hbNone, 2400));
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before Load reads them. The last row has no line end.
  std::ofstream(path, std::ios::binary) << good << "2026-01-05T09:40:00+01:00,break sta";
  THistoryJournal j(path);
  j.Load();
  ASSERT_TRUE(j.Append(Row(kMonday9 + 2400, heBreakStarted, hbBreak, 300)));
  const auto rows = ParseHistory(ReadAll(path));
  // Without a line end put in first, the new row would be joined to the torn one and both would be
  // lost. The two rows are the good one and the new one.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Event, heBreakStarted);
}

TEST_F(HistoryJournalTest, AFailureToWriteIsReportedOnceAndTheRowsBeforeItStay) {
  THistoryJournal j(path);
  j.Load();
  ASSERT_TRUE(j.Append(Row(kMonday9, heWorkStarted, hbNone, 2400)));
  const std::string before = ReadAll(path);

  // A full disk takes half a row and refuses the rest; a read-only file refuses all.
  session.SetAppendRoom(20);
  EXPECT_FALSE(j.Append(Row(kMonday9 + 2400, heBreakStarted, hbBreak, 300)));
  // The limit is lifted before the second failure is set up, so that one comes from the refusal
  // alone.
  session.SetAppendRoom(-1);
  session.SetFileAppendsFail(true);
  EXPECT_FALSE(j.Append(Row(kMonday9 + 2700, heBreakEnded, hbBreak, 300, "completed")));
  // Two appends have failed, yet there is one message to take, and taking it leaves nothing for a
  // second call.
  const auto failure = j.TakeFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(*failure, "No space left on device");
  EXPECT_FALSE(j.TakeFailure());  // once per run

  // What happened is still counted; once the disk has room the next row lands whole.
  EXPECT_EQ(j.Days().Day(HistoryDayOf(kMonday9 + 3600)).Taken, 1);
  session.SetFileAppendsFail(false);
  ASSERT_TRUE(j.Append(Row(kMonday9 + 2800, heStopped)));
  const std::string after = ReadAll(path);
  EXPECT_EQ(after.substr(0, before.size()), before);
  const auto rows = ParseHistory(after);
  // The rows refused earlier are not written later: the file holds the first row and this one. The
  // 20-byte fragment between them is skipped in reading, so it must not run into the new row.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Event, heStopped);
  EXPECT_FALSE(j.TakeFailure());
}

TEST_F(HistoryJournalTest, AnUnreadableFileStillTakesRowsAndClearingStartsAfresh) {
  std::filesystem::create_directories(dir);
  std::ofstream(path, std::ios::binary) << HistoryHeader() << FormatHistoryRow(Row(kMonday9, heWorkStarted));
  session.SetFileReadsFail(true);
  THistoryJournal j(path);
  j.Load();
  EXPECT_TRUE(j.Days().Empty());
  session.SetFileReadsFail(false);
  ASSERT_TRUE(j.Append(Row(kMonday9 + 60, hePaused)));
  // The row already in the file survives a failed read: the append goes after it, though the
  // totals started empty.
  EXPECT_EQ(ParseHistory(ReadAll(path)).size(), 2u);

  // Clear has to report a delete that fails; only the second call, with deletes working, removes
  // the file and empties the totals.
  session.SetFileDeletesFail(true);
  EXPECT_FALSE(j.Clear());
  session.SetFileDeletesFail(false);
  ASSERT_TRUE(j.Clear());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(j.Days().Empty());
  // The same journal object goes on after clearing and must write the header again for the new
  // file.
  ASSERT_TRUE(j.Append(Row(kMonday9 + 120, heResumed)));
  EXPECT_EQ(ReadAll(path).substr(0, HistoryHeader().size()), HistoryHeader());
}
