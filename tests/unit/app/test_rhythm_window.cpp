// The rhythm window as a user meets it: opened from the tray and with Ctrl+comma, driven by
// the keyboard alone, every change saved at once, mirrored in Arabic, scaled at 150 %, and
// read by assistive technology through the same tree as the settings window.
#include "AppFixture.h"
#include "app/uRhythmPage.h"
#include "draw/uPalette.h"

namespace {

class RhythmWindow : public AppTest {
 protected:
  TRhythmForm& Open() {
    Choose(form->RhythmItem);
    EXPECT_NE(form->RhythmForm(), nullptr);
    return *form->RhythmForm();
  }
  TRhythmPage& Page() { return static_cast<TRhythmPage&>(*form->RhythmForm()->Pages()[0]); }
  void Key(ui::TKey k, ui::TShiftState s = 0) { session.KeyDown(*form->RhythmForm(), k, s); }
  std::string CfgRhythm() {
    const std::string text = ReadCfg();
    const size_t at = text.find("[Rhythm]");
    return at == std::string::npos ? "" : text.substr(at);
  }
};

TEST_F(RhythmWindow, OpensFromTheTrayAndWithCtrlCommaButNotOnABreak) {
  Start();
  EXPECT_EQ(form->RhythmForm(), nullptr);  // made only when first asked for
  session.KeyDown(*form, ui::kKeyComma);   // a comma alone is nothing
  EXPECT_EQ(form->RhythmForm(), nullptr);
  session.KeyDown(*form, ui::kKeyComma, ui::ssCtrl);
  ASSERT_NE(form->RhythmForm(), nullptr);
  TRhythmForm& w = *form->RhythmForm();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.Caption(), "Lullwick — Rhythm");
  Key(ui::kKeyEscape);  // Esc hides it, as its close button does
  EXPECT_FALSE(w.Visible());
  EXPECT_TRUE(form->Visible());  // the settings window stays
  Open();
  EXPECT_TRUE(w.Visible());
  w.Hide();
  form->BreakNowClick(nullptr);
  Choose(form->RhythmItem);
  EXPECT_FALSE(w.Visible());  // nothing opens over a break
  // Two pages (rhythm, history): the page selector above them.
  EXPECT_TRUE(w.PageSelector->Visible());
}

TEST_F(RhythmWindow, TheKeyboardAloneSwitchesOptionsOnAndEveryChangeIsSaved) {
  Start();
  TRhythmForm& w = Open();
  TRhythmPage& p = Page();
  // Reading order, from the top: the page selector, then the long-break switch.
  Key(ui::kKeyTab);
  EXPECT_EQ(w.FocusedControl(), w.PageSelector);
  Key(ui::kKeyTab);
  EXPECT_EQ(w.FocusedControl(), p.Long.Toggle);
  EXPECT_TRUE(w.KeyboardCuesShown());
  Key(ui::kKeySpace);
  EXPECT_EQ(form->Settings().LongBreakEvery, 4);  // every fourth break when first on
  EXPECT_EQ(CfgRhythm(), "[Rhythm]\r\nLongBreakEvery=4\r\n");
  Key(ui::kKeyTab);
  EXPECT_EQ(w.FocusedControl(), p.Long.EveryStepper);
  Key(ui::kKeyUp);
  EXPECT_EQ(form->Settings().LongBreakEvery, 5);
  Key(ui::kKeyHome);
  EXPECT_EQ(form->Settings().LongBreakEvery, 2);  // the least that is on; off is the switch
  // On to working hours: the switch, the days, the two times.
  while (w.FocusedControl() != p.HoursToggle) Key(ui::kKeyTab);
  Key(ui::kKeySpace);
  EXPECT_TRUE(form->Settings().WorkHours);
  Key(ui::kKeyTab);
  EXPECT_EQ(w.FocusedControl(), p.Days);
  Key(ui::kKeyEnd);  // Sunday
  Key(ui::kKeySpace);
  EXPECT_EQ(form->Settings().WorkDays, 0x5F);
  Key(ui::kKeyTab);
  EXPECT_EQ(w.FocusedControl(), p.FromStepper);
  Key(ui::kKeyDown);  // a quarter of an hour earlier
  EXPECT_EQ(form->Settings().WorkFrom, 8 * 60 + 45);
  EXPECT_EQ(p.FromStepper->ValueText(), "08:45");
  Key(ui::kKeyTab);
  Key(ui::kKeyPageUp);  // an hour and a quarter later
  EXPECT_EQ(form->Settings().WorkTo, 19 * 60 + 15);
  EXPECT_EQ(CfgRhythm(),
            "[Rhythm]\r\nLongBreakEvery=2\r\nWorkHours=1\r\nWorkDays=123457\r\n"
            "WorkFrom=08:45\r\nWorkTo=19:15\r\n");
  // Switched off, the values wait in the controls and the file says off.
  p.Long.Toggle->SetFocus();
  Key(ui::kKeySpace);
  EXPECT_EQ(form->Settings().LongBreakEvery, 0);
  EXPECT_EQ(p.Long.EveryStepper->Value(), 2);
  EXPECT_NE(CfgRhythm().find("LongBreakEvery=0"), std::string::npos);
  Key(ui::kKeySpace);
  EXPECT_EQ(form->Settings().LongBreakEvery, 2);
}

TEST_F(RhythmWindow, TheDayRowByMouse) {
  Start();
  TRhythmForm& w = Open();
  TDayRow& days = *Page().Days;
  const ui::TRect sat = days.DayRect(5).Offset(days.Left(), days.Top());
  session.Click(w, {sat.Left + sat.Width() / 2, sat.Top + sat.Height() / 2});
  EXPECT_EQ(form->Settings().WorkDays, 0x3F);
  // The last day on stays on.
  form->ChangeSettings([&] { TSettings s = form->Settings(); s.WorkDays = 0x01; return s; }());
  EXPECT_EQ(days.Days(), 0x01);  // the window shows a change made elsewhere
  const ui::TRect mon = days.DayRect(0).Offset(days.Left(), days.Top());
  session.Click(w, {mon.Left + mon.Width() / 2, mon.Top + mon.Height() / 2});
  EXPECT_EQ(form->Settings().WorkDays, 0x01);
  // Painted: a day that is on in the accent, one that is off in the body colour.
  const ui::headless::TPaintResult paint = session.PaintControl(days);
  const ui::TRect r0 = days.DayRect(0), r1 = days.DayRect(1);
  EXPECT_EQ(paint.PixelAt(r0.Left + r0.Width() / 2, 4), palette::kTealBright);
  EXPECT_EQ(paint.PixelAt(r1.Left + r1.Width() / 2, 4), palette::kSurface);
}

TEST_F(RhythmWindow, MirroredInArabicAndScaledAt150Percent) {
  WriteCfg("[Window]\r\nLanguage=en\r\n");
  session.SetPixelsPerInch(144);
  Start();
  TRhythmForm& w = Open();
  EXPECT_EQ(w.ClientWidth(), 630);  // 420 design pixels at 150 %
  TRhythmPage& p = Page();
  EXPECT_EQ(p.Long.EveryStepper->BoundsRect(), (ui::TRect{354, 189, 594, 246}));
  EXPECT_LT(p.Long.EveryLabel->Left(), p.Long.EveryStepper->Left());
  // The language changes in the settings window: this one follows at once.
  CurrentLanguage = lgArabic;
  form->ApplyLanguage();
  EXPECT_EQ(w.Caption(), Tr(sRhythmTitle));
  EXPECT_EQ(p.Long.EveryStepper->BoundsRect(), (ui::TRect{36, 189, 276, 246}));
  EXPECT_GT(p.Long.EveryLabel->Left(), p.Long.EveryStepper->Left());
  EXPECT_EQ(p.Long.EveryLabel->Alignment, ui::taRightJustify);
  EXPECT_TRUE(p.Long.Toggle->RightToLeft);
  EXPECT_TRUE(p.Days->RightToLeft);
  EXPECT_GT(p.Days->DayRect(0).Left, p.Days->DayRect(6).Left);  // Monday on the right
  EXPECT_EQ(p.Days->Names()[0], "الاثنين");
  // The Tab order reads right to left too: a label's stepper before the label.
  const std::vector<ui::TControl*> order = w.TabOrder();
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0], w.PageSelector);
  EXPECT_EQ(order[1], p.Long.Toggle);
  EXPECT_EQ(order[2], p.Long.EveryStepper);
}

TEST_F(RhythmWindow, TheAccessibleTreeNamesEveryControl) {
  Start();
  TRhythmForm& w = Open();
  const ui::headless::TAccNode tree = session.AccessibleTree(w);
  EXPECT_EQ(tree.Info.Role, ui::arClient);
  EXPECT_EQ(tree.Info.Name, "Lullwick — Rhythm");
  const ui::headless::TAccNode* toggle = tree.Find(Tr(sLongBreakToggle));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->Info.Role, ui::arCheckButton);
  struct Spin { TStr name; const char* value; };
  for (const Spin& s : {Spin{sLongEvery, "4 breaks"}, Spin{sLongLength, "15 min"},
                        Spin{sEyeEvery, "20 min"}, Spin{sEyeLength, "20 sec"},
                        Spin{sWorkFrom, "09:00"}, Spin{sWorkTo, "18:00"}}) {
    const ui::headless::TAccNode* n = nullptr;
    for (const auto& c : tree.Children)
      if (c.Info.Name == Tr(s.name) && c.Info.Role == ui::arSpinButton) n = &c;
    ASSERT_NE(n, nullptr) << s.value;
    EXPECT_EQ(n->Info.Value, s.value);
  }
  const ui::headless::TAccNode* days = nullptr;
  for (const auto& c : tree.Children)
    if (c.Info.Role == ui::arGrouping) days = &c;
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->Info.Name, Tr(sWorkDays));
  EXPECT_EQ(days->Info.Value, "Mon, Tue, Wed, Thu, Fri");
  ASSERT_EQ(days->Children.size(), 7u);
  EXPECT_EQ(days->Children[5].Info.Name, "Sat");
  EXPECT_EQ(days->Children[5].Info.Role, ui::arCheckButton);
  EXPECT_FALSE(days->Children[5].Info.State & ui::asChecked);
  EXPECT_TRUE(days->Children[0].Info.State & ui::asChecked);
  // Its default action flips the day, as a press does.
  EXPECT_TRUE(w.AccessibleDoDefaultAction(days->Children[5].Id));
  EXPECT_EQ(form->Settings().WorkDays, 0x3F);
}

}  // namespace

namespace {

// The other ways in: the settings window's system menu, and on a desktop without a
// notification area a link in the byline's row, shown only there.
TEST_F(RhythmWindow, TheSystemMenuAndTheNoTrayLink) {
  Start();
  EXPECT_EQ(form->SystemMenuCommand(), Tr(sMenuRhythm));
  form->HandleSystemMenuCommand();
  ASSERT_NE(form->RhythmForm(), nullptr);
  EXPECT_TRUE(form->RhythmForm()->Visible());
  form->RhythmForm()->Hide();

  EXPECT_FALSE(form->RhythmLink->Visible());  // with a tray the byline's row is as it was
  const ui::TRect byline = form->BylineLabel->BoundsRect();
  EXPECT_EQ(byline, (ui::TRect{24, 636, 396, 658}));
  session.SetTrayHostPresent(false);
  Seconds(0.25);
  ASSERT_TRUE(form->RhythmLink->Visible());
  EXPECT_EQ(form->RhythmLink->Caption(), Tr(sMenuRhythm));
  EXPECT_GT(form->RhythmLink->Left(), form->BylineLabel->Left());
  AppTest::ClickOn(form->RhythmLink);
  EXPECT_TRUE(form->RhythmForm()->Visible());
  session.SetTrayHostPresent(true);
  Seconds(0.25);
  EXPECT_FALSE(form->RhythmLink->Visible());
  EXPECT_EQ(form->BylineLabel->BoundsRect(), byline);
}

}  // namespace

namespace {

TEST_F(RhythmWindow, HighContrastRecoloursItsTexts) {
  Start();
  TRhythmForm& w = Open();
  ui::TDisplaySettings hc;
  hc.HighContrast = true;
  session.SetDisplaySettings(hc);
  EXPECT_EQ(w.Color(), hc.Colors.Window);
  EXPECT_EQ(Page().Long.EveryLabel->Font.Color, hc.Colors.WindowText);
  session.SetDisplaySettings({});
  EXPECT_EQ(w.Color(), palette::kBackground);
  EXPECT_EQ(Page().Long.EveryLabel->Font.Color, palette::kText);
}

}  // namespace

namespace {

TEST_F(RhythmWindow, ThePageTabsReadRightToLeftInArabic) {
  WriteCfg("[Window]\r\nLanguage=ar\r\n");
  Start();
  TRhythmForm& w = Open();
  ASSERT_EQ(w.Pages().size(), 2u);
  // The first page's tab on the right, chosen.
  EXPECT_EQ(w.PageSelector->Items().back(), Tr(w.Pages()[0]->Title()));
  EXPECT_EQ(w.PageSelector->ItemIndex(), 1);
  const ui::TRect left = w.PageSelector->ItemRect(0).Offset(w.PageSelector->Left(), w.PageSelector->Top());
  session.Click(w, {left.Left + left.Width() / 2, left.Top + left.Height() / 2});
  EXPECT_EQ(w.PageIndex(), 1);  // the left tab is the second page
  EXPECT_TRUE(w.Pages()[1]->Controls().front()->Visible());
  EXPECT_FALSE(Page().Long.Toggle->Visible());
}

}  // namespace
