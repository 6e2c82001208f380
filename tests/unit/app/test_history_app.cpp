// The program keeping its history: the rows a run leaves in history.csv, the option that
// starts off and leaves the settings file as it was, a failure told once that stops no
// break, and clearing that asks first.
#include "app/AppFixture.h"
#include "app/uHistory.h"

namespace {

class HistoryApp : public AppTest {
 protected:
  std::string JournalPath() const { return Dir() + "/Lullwick/history.csv"; }
  std::vector<THistoryRow> Rows() const {
    std::ifstream in(JournalPath(), std::ios::binary);
    return ParseHistory(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const THistoryRow& r : Rows()) {
      std::string e(HistoryEventName(r.Event));
      if (r.Event == heBreakEnded || r.Event == heWorkStarted) e += " " + r.Detail;
      out.push_back(e);
    }
    return out;
  }
  void SkipWithEscTwice() {
    ASSERT_FALSE(form->BreakForms().empty());
    TBreakForm* w = form->BreakForms()[0];
    session.KeyDown(*w, ui::kKeyEscape);
    session.KeyDown(*w, ui::kKeyEscape);
  }
};

// A demonstration run: 40-second work periods, 5-second breaks, the heads-up at the start.
TEST_F(HistoryApp, ADemoRunLeavesTwoBreaksTakenAndOneSkipped) {
  WriteCfg("[Timer]\r\nAllowSkip=1\r\n\r\n[History]\r\nKeep=1\r\n");
  Start({"--demo"});
  Seconds(45.25);  // first break over
  Seconds(45);     // second break over
  Seconds(40.5);   // third break on
  ASSERT_EQ(form->State(), tsOnBreak);
  SkipWithEscTwice();
  form->QuitClick(nullptr);

  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "started", "work started start", "heads-up", "break started",
                          "break ended completed", "work started break", "heads-up",
                          "break started", "break ended completed", "work started break",
                          "heads-up", "break started", "break ended skipped",
                          "work started break", "stopped"}));
  const std::vector<THistoryRow> rows = Rows();
  EXPECT_EQ(rows[1].Seconds, 40);  // the period's length
  EXPECT_EQ(rows[3].Seconds, 5);   // the break's planned length
  EXPECT_EQ(rows[4].Seconds, 5);   // and as long as it lasted
  EXPECT_EQ(rows[3].Kind, hbBreak);
  EXPECT_EQ(rows[0].Offset, 3600);
  EXPECT_EQ(FormatHistoryTime(rows[0].Utc, rows[0].Offset).substr(0, 19), "2026-01-05T09:00:00");

  const TDayTotals today = form->History().Journal()->Days().Day(HistoryDayOf(rows[0].Utc + 3600));
  EXPECT_EQ(today.Taken, 2);
  EXPECT_EQ(today.Skipped, 1);
  EXPECT_NEAR(double(today.ScreenSeconds), 3 * 40, 2);  // times are kept to the second
}

TEST_F(HistoryApp, OffByDefaultWritingNothingAndOnOnceSwitched) {
  Start();
  form->BreakNowClick(nullptr);
  form->EndBreak();
  EXPECT_FALSE(std::filesystem::exists(JournalPath()));
  EXPECT_EQ(form->HistoryDays(), nullptr);
  form->SaveSettings();
  EXPECT_EQ(ReadCfg().find("History"), std::string::npos);  // the default file as it was

  form->SetKeepHistory(true);
  EXPECT_NE(ReadCfg().find("[History]\r\nKeep=1\r\n"), std::string::npos);
  form->BreakNowClick(nullptr);
  EXPECT_EQ(Events(), (std::vector<std::string>{"started", "break started"}));
  form->SetKeepHistory(false);
  form->EndBreak();
  EXPECT_EQ(Events().back(), "stopped");
  EXPECT_NE(ReadCfg().find("Keep=0"), std::string::npos);
}

TEST_F(HistoryApp, AFailureToWriteIsToldOnceAndTheBreaksGoOn) {
  WriteCfg("[History]\r\nKeep=1\r\n");
  session.SetFileAppendsFail(true);
  Start();
  form->BreakNowClick(nullptr);
  EXPECT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(form->BreakForms().size(), 1u);
  form->EndBreak();
  form->BreakNowClick(nullptr);
  int told = 0;
  for (const auto& b : session.Balloons()) told += b.Text == "The history could not be written: Permission denied";
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(session.Errors().empty());
  // The day is still counted in memory, and the file takes rows again once it can.
  session.SetFileAppendsFail(false);
  form->EndBreak();
  EXPECT_EQ(form->HistoryDays()->All().back().Taken, 2);
  EXPECT_EQ(Events().back(), "work started break");
}

TEST_F(HistoryApp, ClearingAsksFirstInTheUsersLanguage) {
  WriteCfg("[Window]\r\nLanguage=sq\r\n\r\n[History]\r\nKeep=1\r\n");
  Start();
  form->BreakNowClick(nullptr);
  form->EndBreak();
  EXPECT_FALSE(form->ClearHistory());  // the answer is no
  ASSERT_EQ(session.Confirmations().size(), 1u);
  EXPECT_EQ(session.Confirmations()[0],
            "Të fshihet i gjithë historiku i pushimeve? Ky veprim nuk mund të zhbëhet.|Fshi|Anulo");
  EXPECT_TRUE(std::filesystem::exists(JournalPath()));
  EXPECT_EQ(form->HistoryDays()->All().size(), 1u);

  session.SetConfirmAnswer(true);
  EXPECT_TRUE(form->ClearHistory());
  EXPECT_FALSE(std::filesystem::exists(JournalPath()));
  EXPECT_TRUE(form->HistoryDays()->Empty());
  form->BreakNowClick(nullptr);  // a new file, with its header
  EXPECT_EQ(Events(), (std::vector<std::string>{"break started"}));

  EXPECT_TRUE(form->OpenHistoryFile());
  EXPECT_EQ(session.OpenedDocuments().size(), 1u);
  std::filesystem::remove(JournalPath());
  EXPECT_FALSE(form->OpenHistoryFile());
  EXPECT_EQ(session.Errors().back(), "Skedari i historikut nuk u hap dot.");
}

}  // namespace
