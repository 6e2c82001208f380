// The History page of the second window, as a user meets it: switched on from the page, a
// run's breaks on today's bar, the week and the month, Arabic, a screen reader's reading,
// and clearing.
#include "AppFixture.h"
#include "app/uHistoryPage.h"

namespace {

class HistoryPageTest : public AppTest {
 protected:
  TRhythmForm& Open() {
    Choose(form->RhythmItem);
    TRhythmForm& w = *form->RhythmForm();
    w.SelectPage(1);
    return w;
  }
  THistoryPage& Page() { return static_cast<THistoryPage&>(*form->RhythmForm()->Pages()[1]); }
  void ClickOn(TRhythmForm& w, const ui::TControl* c) {
    const ui::TRect r = c->BoundsRect();
    session.Click(w, {r.Left + r.Width() / 2, r.Top + r.Height() / 2});
  }
  void Skip() {
    TBreakForm* b = form->BreakForms()[0];
    session.KeyDown(*b, ui::kKeyEscape);
    session.KeyDown(*b, ui::kKeyEscape);
  }
};

TEST_F(HistoryPageTest, SwitchedOnFromThePageItShowsTodaysBreaks) {
  WriteCfg("[Timer]\r\nAllowSkip=1\r\n");
  Start({"--demo"});
  TRhythmForm& w = Open();
  THistoryPage& p = Page();
  EXPECT_EQ(w.PageSelector->ItemIndex(), 1);
  EXPECT_TRUE(p.Chart->Visible());
  EXPECT_FALSE(p.KeepToggle->Checked());
  EXPECT_EQ(p.Chart->Face().Detail, Tr(sHistoryOff));
  EXPECT_FALSE(p.OpenButton->Enabled());

  ClickOn(w, p.KeepToggle);
  EXPECT_TRUE(form->Settings().KeepHistory);
  EXPECT_NE(ReadCfg().find("[History]\r\nKeep=1\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Dir() + "/Lullwick/history.csv"));
  EXPECT_TRUE(p.OpenButton->Enabled());

  for (int i = 0; i < 2; ++i) {  // two breaks that run their course
    form->BreakNowClick(nullptr);
    Seconds(5.5);
  }
  form->BreakNowClick(nullptr);
  Skip();
  const THistoryChartFace f = p.Chart->Face();
  EXPECT_EQ(f.Days.back().Totals.Taken, 2);
  EXPECT_EQ(f.Days.back().Totals.Skipped, 1);
  EXPECT_EQ(f.Summary, "Last 7 days: 2 of 3 breaks taken");
  EXPECT_EQ(f.Detail, "Monday: 2 taken, 1 skipped, 0 postponed, 0 held");
  // What the window shows is what the chart drew last.
  session.Paint(w);
  EXPECT_EQ(p.Chart->ShownFace(), p.Chart->Face());

  ClickOn(w, p.OpenButton);
  EXPECT_EQ(session.OpenedDocuments(), (std::vector<std::string>{form->HistoryFilePath()}));

  // The month, then clearing: asked first, answered yes.
  session.Click(w, {p.ViewSelector->Left() + p.ViewSelector->Width() * 3 / 4, p.ViewSelector->Top() + 5});
  EXPECT_EQ(p.Chart->View(), hvMonth);
  session.SetConfirmAnswer(true);
  ClickOn(w, p.ClearButton);
  EXPECT_EQ(session.Confirmations().size(), 1u);
  EXPECT_EQ(p.Chart->Face().Detail, Tr(sHistoryEmpty));
  EXPECT_FALSE(std::filesystem::exists(Dir() + "/Lullwick/history.csv"));
}

TEST_F(HistoryPageTest, ArabicMirrorsThePageAndAScreenReaderReadsEachDay) {
  WriteCfg("[Window]\r\nLanguage=ar\r\n\r\n[History]\r\nKeep=1\r\n");
  Start();
  form->BreakNowClick(nullptr);
  form->EndBreak();
  TRhythmForm& w = Open();
  THistoryPage& p = Page();
  EXPECT_TRUE(p.KeepToggle->RightToLeft);
  EXPECT_GT(p.OpenButton->Left(), p.ClearButton->Left());  // the first button on the right
  const THistoryChartFace f = p.Chart->Face();
  EXPECT_TRUE(f.Rtl);
  EXPECT_EQ(f.Days.back().Box.Left, 0);  // today on the left
  EXPECT_EQ(f.Days.back().Label, "الاثنين");

  const ui::headless::TAccNode tree = session.AccessibleTree(w);
  const ui::headless::TAccNode* group = tree.Find(Tr(sLast7Days));
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Children.size(), 7u);
  EXPECT_EQ(group->Children[6].Info.Name.rfind("الاثنين: مأخوذة 1، متخطاة 0", 0), 0u)
      << group->Children[6].Info.Name;
  EXPECT_NE(tree.Find(Tr(sKeepHistory)), nullptr);
  EXPECT_NE(tree.Find(Tr(sClearHistory)), nullptr);
}

}  // namespace
