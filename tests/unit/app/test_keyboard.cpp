// The settings window from the keyboard and through assistive technology: the Tab order in
// both reading directions, a keyboard-only change saved as a click saves it, Esc, the focus
// ring only after keyboard use, and the accessibility tree per language.
#include <algorithm>
#include <functional>

#include "AppFixture.h"

namespace {

// One walk through the controls: the layout language and the direction of the Tab key. English and
// Arabic are each run both ways, so a mirrored layout that swapped the logical order would show.
struct TabCase {
  TLang Language;
  bool Forward;
};
void PrintTo(const TabCase& c, std::ostream* os) {
  *os << LanguageCodes[c.Language] << (c.Forward ? " Tab" : " Shift+Tab");
}
class TabOrder : public AppTest, public ::testing::WithParamInterface<TabCase> {};

// Records the focused control after each key press and compares the whole list at once, so a
// skipped, doubled or misplaced stop shows in its place.
TEST_P(TabOrder, ReadingOrderRoundTheEnd) {
  const TabCase c = GetParam();
  TMainForm& f = Start();
  CurrentLanguage = c.Language;
  // Re-texts and lays out the window from CurrentLanguage, so the global has to be set before this
  // call.
  f.ApplyLanguage();
  // The same logical order in both directions: the layout itself is mirrored.
  std::vector<ui::TControl*> expected = {
      f.FocusStepper,    f.BreakStepper,   f.HeadsUpStepper, f.AllowSkipToggle,
      f.SoundToggle,     f.AutostartToggle, f.MinToTrayToggle, f.LanguageSelector,
      f.PauseButton,     f.BreakNowButton, f.RestartButton,   f.QuitButton,
      f.BylineLabel};
  if (!c.Forward) std::reverse(expected.begin(), expected.end());
  // Nothing may have the focus yet: the first Tab must land on the first control of the list, and
  // the first Shift+Tab on the last.
  EXPECT_EQ(f.FocusedControl(), nullptr);
  std::vector<ui::TControl*> seen;
  // One press more than there are controls: 13 stops take 14 presses, and the last one must come
  // back to where the walk began.
  for (size_t i = 0; i <= expected.size(); ++i) {
    EXPECT_TRUE(session.KeyDown(f, ui::kKeyTab, c.Forward ? ui::TShiftState{0} : ui::TShiftState{ui::ssShift}));
    seen.push_back(f.FocusedControl());
  }
  expected.push_back(expected.front());  // round the end
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(App, TabOrder,
                         ::testing::Values(TabCase{lgEnglish, true}, TabCase{lgEnglish, false},
                                           TabCase{lgArabic, true}, TabCase{lgArabic, false}));

TEST_F(AppTest, AKeyboardOnlyChangeIsSavedAsAClickWouldSaveIt) {
  TMainForm& f = Start();
  ASSERT_TRUE(session.KeyDown(f, ui::kKeyTab));
  ASSERT_EQ(f.FocusedControl(), f.FocusStepper);
  // The stepper starts at 40 and moves by 5, so three presses give 55.
  for (int i = 0; i < 3; ++i) session.KeyDown(f, ui::kKeyUp);
  EXPECT_EQ(f.FocusStepper->Value(), 55);
  EXPECT_EQ(f.SecondsLeft(), 55 * 60);  // the focus-time rule, as for a click
  // From the focus stepper three Tabs pass the break and heads-up steppers and reach the skip
  // toggle.
  for (int i = 0; i < 3; ++i) session.KeyDown(f, ui::kKeyTab);
  ASSERT_EQ(f.FocusedControl(), f.AllowSkipToggle);
  session.KeyDown(f, ui::kKeySpace);
  EXPECT_TRUE(f.AllowSkipToggle->Checked());
  // The file is read while the program still runs, so both changes must have been written when
  // they were made and not at exit.
  const std::string cfg = ReadCfg();
  EXPECT_NE(cfg.find("WorkMinutes=55"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("AllowSkip=1"), std::string::npos) << cfg;
}

TEST_F(AppTest, EscHidesTheWindowAsTheCloseButtonDoesAndTheFocusStays) {
  // With MinimizeToTray on, closing only hides the window. The test therefore checks both that it
  // is gone from the screen and that the session has not terminated.
  WriteCfg("[Window]\r\nMinimizeToTray=1\r\n");
  TMainForm& f = Start();
  session.KeyDown(f, ui::kKeyTab);
  session.KeyDown(f, ui::kKeyTab);
  ASSERT_EQ(f.FocusedControl(), f.BreakStepper);
  EXPECT_TRUE(session.KeyDown(f, ui::kKeyEscape));
  EXPECT_FALSE(Info().Visible);
  EXPECT_FALSE(session.Terminated());
  session.ClickTray();
  EXPECT_TRUE(Info().Visible);
  EXPECT_EQ(f.FocusedControl(), f.BreakStepper);
  // The key after the return goes to the break stepper without a new Tab or click, taking it from
  // 5 to 6. That shows the restored focus really receives input.
  session.KeyDown(f, ui::kKeyUp);
  EXPECT_EQ(f.BreakStepper->Value(), 6);
}

TEST_F(AppTest, TheFocusLeavesButtonsThatADisablesAndTheKeysThenGoOn) {
  TMainForm& f = Start();
  f.PauseButton->SetFocus();
  session.KeyDown(f, ui::kKeyReturn);  // Pause
  EXPECT_EQ(f.State(), tsPaused);
  // The same button now resumes, so a repeat taken for a second press would leave the paused state
  // again.
  session.KeyDown(f, ui::kKeyReturn, ui::ssRepeat);  // a held key presses once
  EXPECT_EQ(f.State(), tsPaused);
  // A break can be started from the paused state too. The focus is on the very button that this
  // command disables, which is what forces it to move.
  f.BreakNowButton->SetFocus();
  session.KeyDown(f, ui::kKeySpace);
  EXPECT_EQ(f.State(), tsOnBreak);
  // Both commands are disabled now: the focus moved on to the next one that works.
  EXPECT_EQ(f.FocusedControl(), f.RestartButton);
}

TEST_F(AppTest, TheFocusRingShowsOnlyAfterTheKeyboardWasUsed) {
  TMainForm& f = Start();
  // The picture before any input is the baseline. It must be taken before the first key, since
  // keyboard use turns the cues on.
  const ui::headless::TPaintResult before = session.Paint(f);
  // Mouse use alone: a click focuses the stepper, and nothing on screen tells.
  ClickOn(f.FocusStepper);
  // Puts the default value back whatever the click did to it, so that a focus ring is the only
  // thing left that could make the two pictures differ.
  f.FocusStepper->SetValue(40);
  EXPECT_EQ(f.FocusedControl(), f.FocusStepper);
  EXPECT_EQ(session.Paint(f).Pixels, before.Pixels);
  EXPECT_FALSE(Info().KeyboardCuesShown);
  // A key shows the ring round the focused control, in the program's palette.
  session.KeyDown(f, ui::kKeyTab);
  ASSERT_EQ(f.FocusedControl(), f.BreakStepper);
  EXPECT_TRUE(Info().KeyboardCuesShown);
  const ui::headless::TPaintResult after = session.PaintControl(*f.BreakStepper);
  // The middle of the top edge lies on the ring and clear of the control's text. The neighbour is
  // probed at the same spot below to show that only the focused control has it.
  EXPECT_EQ(after.PixelAt(f.BreakStepper->Width() / 2, 0), palette::kFocusRing);
  const ui::headless::TPaintResult other = session.PaintControl(*f.HeadsUpStepper);
  EXPECT_NE(other.PixelAt(f.HeadsUpStepper->Width() / 2, 0), palette::kFocusRing);
}

// Expected texts for one language, written out in full where the test's other names come from Tr,
// so a wrong entry in the text table is caught for these.
struct TreeCase {
  TLang Language;
  const char* FocusTime;  // the stepper's name
  const char* Value;      // its value as shown
  const char* Card;       // the status card's text at the start
  const char* Pause;
};
void PrintTo(const TreeCase& c, std::ostream* os) { *os << LanguageCodes[c.Language]; }
class AccessibleTree : public AppTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(AccessibleTree, NamesRolesValuesAndStatesFromWhatTheWindowShows) {
  const TreeCase c = GetParam();
  TMainForm& f = Start();
  CurrentLanguage = c.Language;
  f.ApplyLanguage();
  const ui::headless::TAccNode tree = session.AccessibleTree(f);
  EXPECT_EQ(tree.Info.Role, ui::arClient);
  EXPECT_EQ(tree.Info.Name, "Lullwick");
  ASSERT_FALSE(tree.Children.empty());
  // Reading order: the card first, then the schedule heading, then the first stepper, which
  // carries the name of the label beside it.
  EXPECT_EQ(tree.Children[0].Info.Name, c.Card);
  EXPECT_EQ(tree.Children[0].Info.Role, ui::arStaticText);
  EXPECT_EQ(tree.Children[1].Info.Name, Tr(sSchedule));
  // Each name is read once: a label that names a control is not an element of its own.
  std::vector<std::string> names;
  // A std::function and not a plain auto lambda, because it has to call itself to go down through
  // the children.
  std::function<void(const ui::headless::TAccNode&)> collect = [&](const ui::headless::TAccNode& n) {
    names.push_back(n.Info.Name);
    for (const auto& child : n.Children) collect(child);
  };
  collect(tree);
  // Sorting brings equal names side by side, which is all adjacent_find can see. Two elements
  // without a name would count as a repeat too. The message reads through the iterator only when
  // the check fails, and then it points at a real name.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
      << "read twice: " << *std::adjacent_find(names.begin(), names.end());
  const ui::headless::TAccNode& stepper = tree.Children[2];
  EXPECT_EQ(stepper.Info.Role, ui::arSpinButton);
  EXPECT_EQ(stepper.Info.Name, c.FocusTime);
  EXPECT_EQ(stepper.Info.Value, c.Value);
  EXPECT_EQ(stepper.Info.Bounds, f.FocusStepper->BoundsRect());
  // The 40 is the value shown, and the 5 is the step an arrow key takes.
  EXPECT_EQ(stepper.Info.Range, (ui::TAccRange{40, 1, 480, 5}));
  EXPECT_TRUE(tree.Children[0].Info.State & ui::asLive) << "the card announces its changes";

  const ui::headless::TAccNode* skip = tree.Find(Tr(sAllowSkip));
  ASSERT_NE(skip, nullptr);
  EXPECT_EQ(skip->Info.Role, ui::arCheckButton);
  EXPECT_FALSE(skip->Info.State & ui::asChecked);
  // The default action says what a press would do next, so a toggle that is off offers to check.
  EXPECT_EQ(skip->Info.DefaultAction, Tr(sActCheck));

  const ui::headless::TAccNode* group = nullptr;
  // Looks only at the direct children of the window and keeps the last grouping found. The
  // language selector is expected to be the only one.
  for (const auto& n : tree.Children)
    if (n.Info.Role == ui::arGrouping) group = &n;
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Info.Name, Tr(sLanguage));
  ASSERT_EQ(group->Children.size(), 3u);
  // The items stand in the order of the language values, so the index serves for the name and for
  // the checked state: exactly the item of the current language is checked.
  for (int i = 0; i < 3; ++i) {
    const ui::TAccessibleInfo& item = group->Children[size_t(i)].Info;
    EXPECT_EQ(item.Role, ui::arRadioButton);
    EXPECT_EQ(item.Name, LanguageNames[i]);
    EXPECT_EQ(bool(item.State & ui::asChecked), i == c.Language) << i;
  }

  const ui::headless::TAccNode* pause = tree.Find(c.Pause);
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->Info.Role, ui::arPushButton);
  EXPECT_EQ(pause->Info.DefaultAction, Tr(sActPress));
  const ui::headless::TAccNode& link = tree.Children.back();
  EXPECT_EQ(link.Info.Role, ui::arLink);
  EXPECT_EQ(link.Info.Name, Tr(sByAuthor));
  EXPECT_EQ(link.Info.Value, MakerSiteUrl);
}

INSTANTIATE_TEST_SUITE_P(
    App, AccessibleTree,
    ::testing::Values(
        TreeCase{lgEnglish, "Focus time", "40 min", "Next break in 40:00", "Pause"},
        TreeCase{lgAlbanian, "Koha e punës", "40 min", "Pushimi i radhës pas 40:00", "Pauzë"},
        TreeCase{lgArabic, "\u0648\u0642\u062A \u0627\u0644\u062A\u0631\u0643\u064A\u0632",
                 "40 \u062F\u0642\u064A\u0642\u0629",
                 "\u0627\u0644\u0627\u0633\u062A\u0631\u0627\u062D\u0629 \u0627\u0644\u062A"
                 "\u0627\u0644\u064A\u0629 \u0628\u0639\u062F 40:00",
                 "\u0625\u064A\u0642\u0627\u0641 \u0645\u0624\u0642\u062A"}));

TEST_F(AppTest, EventsFollowChangesAndTheCardIsNotAnnouncedEverySecond) {
  TMainForm& f = Start();
  // Drops what the start itself announced, so the list holds only what follows.
  session.ClearAccessibleEvents(f);
  Seconds(5);
  EXPECT_TRUE(Info().AccessibleEvents.empty()) << "the countdown alone announces nothing";

  session.KeyDown(f, ui::kKeyTab);
  session.KeyDown(f, ui::kKeyUp);
  f.AllowSkipToggle->SetFocus();
  session.KeyDown(f, ui::kKeySpace);
  f.PauseButton->SetFocus();
  session.KeyDown(f, ui::kKeySpace);
  using E = ui::headless::TAccEventRecord;
  // The list is compared whole and in order, so an extra event fails as well as a missing one.
  // Each control reports its focus before the change made on it.
  const std::vector<E> want = {
      {ui::aeFocus, f.FocusStepper->AccessibleId()},
      {ui::aeValueChange, f.FocusStepper->AccessibleId()},
      {ui::aeFocus, f.AllowSkipToggle->AccessibleId()},
      {ui::aeStateChange, f.AllowSkipToggle->AccessibleId()},
      {ui::aeFocus, f.PauseButton->AccessibleId()},
      {ui::aeNameChange, f.PauseButton->AccessibleId()},  // Pause became Resume
      {ui::aeNameChange, f.StatusCard->AccessibleId()},   // the card now reads "Paused"
  };
  EXPECT_EQ(Info().AccessibleEvents, want);
  // 45:00 although five seconds had run before the key: raising the focus time from 40 to 45 began
  // the period anew.
  EXPECT_EQ(session.AccessibleTree(f).Children[0].Info.Name, "Paused, 45:00 left");
}

// A label that names a control is left out of the tree, so its changes are not told either:
// a client would be asked about an element it cannot reach.
TEST_F(AppTest, ALabelThatNamesAControlChangesUnheard) {
  TMainForm& f = Start();
  session.ClearAccessibleEvents(f);
  CurrentLanguage = lgAlbanian;
  f.ApplyLanguage();
  const auto& events = Info().AccessibleEvents;
  ASSERT_FALSE(events.empty());  // the headings and buttons were re-texted
  for (const ui::TLabel* l : {f.FocusLabel, f.BreakLabel, f.HeadsUpLabel, f.LanguageLabel})
    for (const auto& e : events) EXPECT_NE(e.Id, l->AccessibleId()) << l->Caption();
  // The label's text is still found, but as the name of the spin button it belongs to.
  EXPECT_EQ(session.AccessibleTree(f).Find(Tr(sFocusTime))->Info.Role, ui::arSpinButton);
}

TEST_F(AppTest, TheSelectorsArrowsChooseTheLanguageAndTheFocusFollowsTheChoice) {
  TMainForm& f = Start();
  f.LanguageSelector->SetFocus();
  session.ClearAccessibleEvents(f);
  session.KeyDown(f, ui::kKeyEnd);
  EXPECT_EQ(CurrentLanguage, lgArabic);
  EXPECT_TRUE(f.RtlLayout());
  EXPECT_EQ(f.FocusedControl(), f.LanguageSelector);
  // The selector's own id is followed by one id for each item, so the third language is at +3. The
  // focus event names this item, while FocusedControl still gives the selector as a whole.
  const ui::TAccId arabic = f.LanguageSelector->AccessibleId() + 3;
  EXPECT_EQ(session.AccessibleTree(f).Find(LanguageNames[lgArabic])->Id, arabic);
  const auto& events = Info().AccessibleEvents;
  EXPECT_NE(std::find(events.begin(), events.end(), ui::headless::TAccEventRecord{ui::aeFocus, arabic}),
            events.end());
  // The items keep their order on the screen, so Left still goes toward English.
  session.KeyDown(f, ui::kKeyLeft);
  EXPECT_EQ(CurrentLanguage, lgAlbanian);
  EXPECT_NE(ReadCfg().find("Language=sq"), std::string::npos);
}

TEST_F(AppTest, TheBreakWindowIsReadAsItsTitleAndTheTimeLeft) {
  TMainForm& f = Start();
  f.StartBreak();
  ASSERT_FALSE(f.BreakForms().empty());
  TBreakForm* w = f.BreakForms().front();
  // A five-minute break is 300 seconds; after 48 of them 252 are left, which reads 4:12.
  Seconds(48);
  EXPECT_EQ(session.AccessibleTree(*w).Info.Name, "Time for a break, 4:12 remaining");
  EXPECT_TRUE(session.AccessibleTree(*w).Children.empty());
  const auto& events = session.Info(*w).AccessibleEvents;
  // Exactly one focus event after 48 seconds: the window is announced when it appears and not
  // again as its time counts down.
  EXPECT_EQ(std::count(events.begin(), events.end(), ui::headless::TAccEventRecord{ui::aeFocus, ui::kAccSelf}), 1);
}

}  // namespace

namespace {

TEST_F(AppTest, HighContrastDrawsWithTheSystemColoursAndOffChangesNothing) {
  TMainForm& f = Start();
  const ui::headless::TPaintResult normal = session.Paint(f);
  // Each system colour gets a value of its own, so a pixel or text drawn with the wrong one cannot
  // pass by chance.
  ui::TDisplaySettings hc;
  hc.HighContrast = true;
  hc.Colors.Window = ui::HexColor(0x101010);
  hc.Colors.WindowText = ui::HexColor(0xF0F0F0);
  hc.Colors.Highlight = ui::HexColor(0x00FFFF);
  hc.Colors.HighlightText = ui::HexColor(0x000001);
  hc.Colors.ButtonFace = ui::HexColor(0x202020);
  hc.Colors.ButtonText = ui::HexColor(0xE0E0E0);
  session.SetDisplaySettings(hc);
  const ui::headless::TPaintResult high = session.Paint(f);
  EXPECT_EQ(high.PixelAt(5, 300), hc.Colors.Window);  // the window's ground
  EXPECT_EQ(high.PixelAt(200, 5), hc.Colors.Window);  // the card, flat
  const ui::TRect now = f.BreakNowButton->BoundsRect();
  // Ten pixels in from the left edge at half height is inside the button's face and away from its
  // caption in the middle.
  EXPECT_EQ(high.PixelAt(now.Left + 10, now.Top + now.Height() / 2), hc.Colors.Highlight);
  const ui::TRect pause = f.PauseButton->BoundsRect();
  EXPECT_EQ(high.PixelAt(pause.Left + 10, pause.Top + pause.Height() / 2), hc.Colors.ButtonFace);
  EXPECT_EQ(high.FindText(Tr(sFocusTime))->Color, hc.Colors.WindowText);
  EXPECT_EQ(high.FindText(Tr(sBreakNow))->Color, hc.Colors.HighlightText);
  EXPECT_EQ(high.FindText("40")->Color, hc.Colors.ButtonText);

  f.StartBreak();
  TBreakForm* w = f.BreakForms().front();
  const ui::headless::TPaintResult screen = session.Paint(*w);
  // Probed near the top and near the bottom, since one flat colour must fill the whole break
  // window.
  EXPECT_EQ(screen.PixelAt(3, 3), hc.Colors.Window);
  EXPECT_EQ(screen.PixelAt(3, screen.Height - 3), hc.Colors.Window);
  EXPECT_EQ(screen.FindText(Tr(sBreakTitle))->Color, hc.Colors.WindowText);
  f.EndBreak();
  Seconds(1);

  // Default settings have high contrast off. The paint that follows must match the first one pixel
  // for pixel, so no system colour may linger in any control.
  session.SetDisplaySettings({});
  f.StartWork();  // the same clock as the first paint
  EXPECT_EQ(session.Paint(f).Pixels, normal.Pixels);
}

}  // namespace
