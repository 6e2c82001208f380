// The settings file through the window: reading each key into its control, the file as
// first written, updates that keep a user's file, failed and interrupted saves, and the
// start-with-system option with its failure notice.
#include <algorithm>

#include "AppFixture.h"
#include "system/uAutostart.h"

namespace {

// One row of the Reading suite. The file text is written before the program starts, and holds runs
// once the window exists, so it can look at controls, at the settings record or at the global
// CurrentLanguage.
struct ReadCase {
  const char* name;
  const char* file;
  std::function<bool(TMainForm&)> holds;
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name in its
// messages. It has to stay in the same namespace as the type.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class Reading : public AppTest, public ::testing::WithParamInterface<ReadCase> {};

// WriteCfg comes before Start because the settings are read while the program starts; a file
// written later would not reach the controls.
TEST_P(Reading, ValueReachesItsControl) {
  WriteCfg(GetParam().file);
  Start();
  EXPECT_TRUE(GetParam().holds(*form)) << GetParam().file;
  // This holds for corrected values too: with WorkMinutes=1000 the stepper shows 480 while the
  // file still says 1000.
  EXPECT_EQ(ReadCfg(), GetParam().file);  // reading changes nothing
}

// The rows pin the reading rules. Numbers outside the range are pulled to its nearest end (0 gives
// 1, 1000 gives 480, -5 gives 0), while text such as abc gives the default 40. Sound differs: the
// word true reads as off, and only an empty value falls back to the default, on. Section and key
// names match in any case, but language codes do not, so AR ends in English and ar in Arabic. A
// key counts only in its own section. The first field becomes part of the test name, so it must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Settings, Reading,
    ::testing::Values(
        ReadCase{"Focus0", "[Timer]\r\nWorkMinutes=0\r\n", [](TMainForm& f) { return f.FocusStepper->Value() == 1; }},
        ReadCase{"Focus1000", "[Timer]\r\nWorkMinutes=1000\r\n", [](TMainForm& f) { return f.FocusStepper->Value() == 480; }},
        ReadCase{"FocusAbc", "[Timer]\r\nWorkMinutes=abc\r\n", [](TMainForm& f) { return f.FocusStepper->Value() == 40; }},
        ReadCase{"Focus42", "[Timer]\r\nWorkMinutes=42\r\n", [](TMainForm& f) { return f.FocusStepper->Value() == 42 && f.SecondsLeft() == 42 * 60; }},
        ReadCase{"FocusLowerCaseKey", "[timer]\r\nworkminutes=25\r\n", [](TMainForm& f) { return f.FocusStepper->Value() == 25; }},
        ReadCase{"HeadsUpMinus5", "[Timer]\r\nWarnSeconds=-5\r\n", [](TMainForm& f) { return f.HeadsUpStepper->Value() == 0; }},
        ReadCase{"Break200", "[Timer]\r\nBreakMinutes=200\r\n", [](TMainForm& f) { return f.BreakStepper->Value() == 120; }},
        ReadCase{"SoundTrue", "[Timer]\r\nSound=true\r\n", [](TMainForm& f) { return !f.SoundToggle->Checked(); }},
        ReadCase{"SoundEmpty", "[Timer]\r\nSound=\r\n", [](TMainForm& f) { return f.SoundToggle->Checked(); }},
        ReadCase{"AllowSkip1", "[Timer]\r\nAllowSkip=1\r\n", [](TMainForm& f) { return f.AllowSkipToggle->Checked(); }},
        ReadCase{"TrayOff", "[Window]\r\nMinimizeToTray=0\r\n", [](TMainForm& f) { return !f.MinToTrayToggle->Checked(); }},
        ReadCase{"TipShown", "[Window]\r\nTrayTipShown=1\r\n", [](TMainForm& f) { return f.Settings().TrayTipShown; }},
        ReadCase{"LangAR", "[Window]\r\nLanguage=AR\r\n", [](TMainForm&) { return CurrentLanguage == lgEnglish; }},
        ReadCase{"Langar", "[Window]\r\nLanguage=ar\r\n", [](TMainForm& f) { return CurrentLanguage == lgArabic && f.RtlLayout() && f.LanguageSelector->ItemIndex() == 2; }},
        ReadCase{"Langsq", "[Window]\r\nLanguage=sq\r\n", [](TMainForm&) { return CurrentLanguage == lgAlbanian; }},
        ReadCase{"LangEmpty", "[Window]\r\nLanguage=\r\n", [](TMainForm&) { return CurrentLanguage == lgEnglish; }},
        ReadCase{"WrongSection", "[Window]\r\nWorkMinutes=10\r\n", [](TMainForm& f) { return f.FocusStepper->Value() == 40; }},
        ReadCase{"Garbage", "\xEF\xBB\xBF[[[\n=\n\xff\xfe", [](TMainForm& f) { return f.FocusStepper->Value() == 40 && f.SoundToggle->Checked(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting without a file creates none; the defaults live in memory until something changes.
TEST_F(AppTest, FirstRunWritesTheDefaultFileAtTheFirstChange) {
  Start();
  EXPECT_FALSE(CfgExists());
  EXPECT_EQ(form->Settings(), TSettings());
  EXPECT_EQ(form->FocusStepper->Value(), 40);
  EXPECT_EQ(form->BreakStepper->Value(), 5);
  EXPECT_EQ(form->HeadsUpStepper->Value(), 60);
  EXPECT_FALSE(form->AllowSkipToggle->Checked());
  EXPECT_TRUE(form->SoundToggle->Checked());
  EXPECT_TRUE(form->MinToTrayToggle->Checked());
  // Going to 45 and back to 40 makes real changes, so a save happens, yet every value written is a
  // default again.
  form->FocusStepper->SetValue(45);
  form->FocusStepper->SetValue(40);
  EXPECT_EQ(ReadCfg(),
            "[Timer]\r\nWorkMinutes=40\r\nBreakMinutes=5\r\nWarnSeconds=60\r\nAllowSkip=0\r\n"
            "Sound=1\r\n\r\n[Window]\r\nMinimizeToTray=1\r\nTrayTipShown=0\r\nLanguage=en\r\n");
}

// A save edits the existing text instead of replacing it. Keys already present keep their place
// and spelling, and missing ones are added at the end of their own section. Here the four missing
// timer keys land after the note and before the blank line, under the lower-case [timer], with no
// second section created.
TEST_F(AppTest, AUsersFileKeepsItsOtherContentThroughASave) {
  WriteCfg("[Extra]\r\nFoo=bar\r\n\r\n[timer]\r\nworkminutes=25\r\n; note\r\n\r\n[Window]\r\nLanguage=sq\r\nX=1\r\n");
  Start();
  const ui::TRect r = form->SoundToggle->BoundsRect();
  session.Click(*form, {r.Left + r.Width() / 2, r.Top + r.Height() / 2});  // sound off
  EXPECT_FALSE(form->SoundToggle->Checked());
  EXPECT_FALSE(form->Settings().Sound);  // the control writes into the record
  EXPECT_EQ(ReadCfg(),
            "[Extra]\r\nFoo=bar\r\n\r\n[timer]\r\nworkminutes=25\r\n; note\r\nBreakMinutes=5\r\n"
            "WarnSeconds=60\r\nAllowSkip=0\r\nSound=0\r\n\r\n[Window]\r\nLanguage=sq\r\nX=1\r\n"
            "MinimizeToTray=1\r\nTrayTipShown=0\r\n");
}

TEST_F(AppTest, AFailedSaveIsReportedKeepsTheOldFileAndIsRetried) {
  WriteCfg("[Timer]\r\nWorkMinutes=30\r\n");
  Start();
  // Switched on only after Start, so that the save caused by the click is the one that fails.
  session.SetFileWritesFail(true);
  const ui::TRect r = form->AllowSkipToggle->BoundsRect();
  session.Click(*form, {r.Left + r.Width() / 2, r.Top + r.Height() / 2});
  EXPECT_EQ(session.Errors().size(), 1u);
  EXPECT_TRUE(form->AllowSkipToggle->Checked());  // the value stays in effect
  EXPECT_EQ(ReadCfg(), "[Timer]\r\nWorkMinutes=30\r\n");
  session.SetFileWritesFail(false);
  // The next save comes from a different control and writes the whole record, so the AllowSkip=1
  // that failed earlier reaches the file together with BreakMinutes=6.
  form->BreakStepper->SetValue(6);
  EXPECT_NE(ReadCfg().find("AllowSkip=1"), std::string::npos);
  EXPECT_NE(ReadCfg().find("BreakMinutes=6"), std::string::npos);
}

TEST_F(AppTest, AFileInTheFoldersPlaceIsReported) {
  Start();
  { std::ofstream(Dir() + "/Lullwick") << "not a folder"; }
  Choose(form->QuitItem);  // Quit saves, and the save fails
  EXPECT_EQ(session.Errors().size(), 1u);
  // A Quit whose save fails keeps the program running, so the change is not lost without the user
  // seeing the message.
  EXPECT_FALSE(session.Terminated());
}

// A save writes a temporary file first and then puts it in place of the old one. An interruption
// between the two steps must leave the old file complete.
TEST_F(AppTest, ACrashBeforeTheReplaceLeavesTheOldFileWholeAndTheNextSaveCleansUp) {
  const std::string old = "[Timer]\r\nWorkMinutes=30\r\n";
  WriteCfg(old);
  Start();
  session.SetCrashBeforeReplace(true);
  ui::RunGuarded([&] { form->FocusStepper->SetValue(35); });  // as from an event
  EXPECT_EQ(ReadCfg(), old);
  EXPECT_EQ(session.Errors().size(), 1u);
  // Lists the folder afresh on each call, so the state before and after the second save can be
  // compared.
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Dir() + "/Lullwick"))
      names.push_back(e.path().filename().string());
    return names;
  };
  EXPECT_EQ(entries().size(), 2u);  // the interrupted write's temporary file
  // The clean-up may remove only the program's own temporary files. This foreign one also ends in
  // .tmp and must survive.
  std::ofstream(Dir() + "/Lullwick/notes.tmp") << "someone else's";
  session.SetCrashBeforeReplace(false);
  form->FocusStepper->SetValue(30);
  EXPECT_NE(ReadCfg().find("WorkMinutes=30"), std::string::npos);
  std::vector<std::string> left = entries();
  // A directory iterator gives no fixed order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Lullwick.cfg", "notes.tmp"}));
}

// When the file exists but cannot be read at start, the record holds defaults. Saving them would
// replace the user's 25 minutes, so writing stays blocked until the program ends, even after the
// file becomes readable.
TEST_F(AppTest, AFileThatCannotBeReadIsLeftAloneForTheWholeRun) {
  const std::string users = "[Timer]\r\nWorkMinutes=25\r\nSound=0\r\n";
  WriteCfg(users);
  session.SetFileReadsFail(true);  // locked by another program, say
  Start();
  EXPECT_EQ(form->Settings(), TSettings());  // the defaults are in use
  EXPECT_EQ(form->FocusStepper->Value(), 40);
  // The failed read is silent at start and is reported only when a save is attempted.
  EXPECT_TRUE(session.Errors().empty());
  session.SetFileReadsFail(false);  // readable again: still not written over in this run
  ClickOn(form->AllowSkipToggle);
  EXPECT_TRUE(form->Settings().AllowSkip);  // the change itself is in effect
  ASSERT_EQ(session.Errors().size(), 1u);
  EXPECT_EQ(session.Errors()[0],
            FormatText(Tr(sReadFailed), {form->SettingsFilePath()}) + "\n\nPermission denied");
  Choose(form->QuitItem);  // Quit: reported as well, and the program stays
  EXPECT_EQ(session.Errors().size(), 2u);
  EXPECT_FALSE(session.Terminated());
  // The first Quit has already reported the problem, so the second adds no message and the count
  // stays at two.
  Choose(form->QuitItem);  // the second Quit ends it, still without writing
  EXPECT_TRUE(session.Terminated());
  EXPECT_EQ(session.Errors().size(), 2u);
  EXPECT_EQ(ReadCfg(), users);
}

// Each save reads the file again to merge into it. Unlike a failed read at start, a failure here
// blocks only that one save.
TEST_F(AppTest, ASaveWhoseOwnReadFailsWritesNothing) {
  const std::string users = "[Timer]\r\nWorkMinutes=25\r\n";
  WriteCfg(users);
  Start();
  session.SetFileReadsFail(true);
  form->BreakStepper->SetValue(7);
  ASSERT_EQ(session.Errors().size(), 1u);
  // rfind with position 0 tests whether the message starts with this text, leaving the system's
  // reason after it open.
  EXPECT_EQ(session.Errors()[0].rfind(FormatText(Tr(sReadFailed), {form->SettingsFilePath()}), 0), 0u);
  EXPECT_EQ(ReadCfg(), users);
  session.SetFileReadsFail(false);  // a lock that has passed: the next change saves
  form->BreakStepper->SetValue(8);
  // The 25 comes from the user's file and the 8 from the latest change; the 7 stayed in memory and
  // was never written.
  EXPECT_NE(ReadCfg().find("WorkMinutes=25\r\nBreakMinutes=8\r\n"), std::string::npos);
}

// Changing the language also saves. The failure must not stop the change halfway, with some texts
// or positions still in the old language.
TEST_F(AppTest, SaveFailuresSpeakTheInterfaceLanguageAndTheChangeIsWhole) {
  Start();
  session.SetFileWritesFail(true);
  // English is the language at start, so each round is a real change, and ending with English also
  // checks that the Arabic mirroring is undone.
  for (TLang lang : {lgArabic, lgAlbanian, lgEnglish}) {
    SCOPED_TRACE(LanguageCodes[lang]);
    form->LanguageSelector->SetItemIndex(lang);
    // The handler is called directly, as a user's choice would do. The three errors counted after
    // the loop mean one save attempt per language.
    form->LanguageSelector->OnChange(form->LanguageSelector);
    ASSERT_FALSE(session.Errors().empty());
    // Tr answers in the current language, so this also shows that the language had switched before
    // the message was built.
    EXPECT_EQ(session.Errors().back(),
              FormatText(Tr(sSaveFailed), {form->SettingsFilePath()}) + "\n\nPermission denied");
    EXPECT_EQ(session.ErrorsRightToLeft().back(), lang == lgArabic);
    // Every text and the mirroring, not only the card and the Pause button.
    EXPECT_EQ(form->FocusLabel->Caption(), Tr(sFocusTime));
    EXPECT_EQ(form->QuitButton->Caption(), Tr(sQuitApp));
    EXPECT_EQ(form->ShowItem->Caption, Tr(sMenuShow));
    EXPECT_EQ(form->FocusLabel->Left(), lang == lgArabic ? 196 : 24);
    EXPECT_EQ(form->FocusStepper->RightToLeft, lang == lgArabic);
    EXPECT_EQ(form->Settings().Language, lang);
  }
  EXPECT_EQ(session.Errors().size(), 3u);
  EXPECT_FALSE(CfgExists());
}

// The ten seconds take the countdown below its full length, so 45 * 60 = 2700 can only come from a
// restart, not from time left over.
TEST_F(AppTest, AFailedSaveOfTheFocusTimeStillRestartsTheCountdown) {
  Start();
  Seconds(10);
  session.SetFileWritesFail(true);
  const ui::TRect r = form->FocusStepper->BoundsRect();
  // Ten pixels in from the right edge lies on the plus button, and one press steps 40 to 45.
  session.Click(*form, {r.Right - 10, r.Top + r.Height() / 2});  // the plus button: 45
  EXPECT_EQ(session.Errors().size(), 1u);
  EXPECT_EQ(form->Settings().WorkMinutes, 45);
  EXPECT_EQ(form->SecondsLeft(), 45 * 60);
  const auto card = session.PaintControl(*form->StatusCard);
  EXPECT_NE(card.FindText("45:00"), nullptr);
  EXPECT_NE(card.FindText("45 min of focus, then a 5 min rest"), nullptr);
  // The press ended with the handler: a click elsewhere steps nothing.
  ClickOn(form->SoundToggle);
  EXPECT_EQ(form->Settings().WorkMinutes, 45);
  EXPECT_FALSE(form->Settings().Sound);
}

// The texts are std::string because UTF-16 text holds zero bytes, which would cut a plain C string
// short.
struct ForeignCase {
  const char* name;
  std::string file, saved;
};
void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }
class ForeignFile : public AppTest, public ::testing::WithParamInterface<ForeignCase> {};

// Read, and written back with the user's values (the sound switched on here) in the form the
// file came in.
TEST_P(ForeignFile, KeepsTheUsersValues) {
  // Both files carry 25 and sound off, which differ from the defaults 40 and on, so these checks
  // fail if the text was not decoded.
  WriteCfg(GetParam().file);
  Start();
  EXPECT_EQ(form->Settings().WorkMinutes, 25);
  EXPECT_FALSE(form->Settings().Sound);
  ClickOn(form->SoundToggle);
  EXPECT_EQ(ReadCfg(), GetParam().saved);
}

// What a save adds to a file that has only WorkMinutes and Sound: the other timer keys after
// Sound, then the whole [Window] section.
const std::string kRestOfFile =
    "BreakMinutes=5\r\nWarnSeconds=60\r\nAllowSkip=0\r\n\r\n[Window]\r\nMinimizeToTray=1\r\n"
    "TrayTipShown=0\r\nLanguage=en\r\n";
// The encoding is kept, but line ends are not: a file with bare CR is read correctly and saved
// with CR LF.
INSTANTIATE_TEST_SUITE_P(
    Settings, ForeignFile,
    ::testing::Values(
        ForeignCase{"NotepadUnicode", Utf16Le("[Timer]\r\nWorkMinutes=25\r\nSound=0\r\n"),
                    Utf16Le("[Timer]\r\nWorkMinutes=25\r\nSound=1\r\n" + kRestOfFile)},
        ForeignCase{"CrOnly", "[Timer]\rWorkMinutes=25\rSound=0\r",
                    "[Timer]\r\nWorkMinutes=25\r\nSound=1\r\n" + kRestOfFile}),
    [](const auto& info) { return std::string(info.param.name); });

// The path is worked out on each call, so changes after Start show at once. The environment
// variable comes first, then the system's local data folder, and last the executable's own folder,
// without a Lullwick subfolder. An empty value counts as absent, and a trailing backslash is not
// doubled.
TEST_F(AppTest, SettingsPathFollowsLocalAppData) {
  session.SetEnv("LOCALAPPDATA", Dir() + "\\");
  Start();
  EXPECT_EQ(form->SettingsFilePath(), Dir() + "\\Lullwick\\Lullwick.cfg");
  session.SetEnv("LOCALAPPDATA", "");
  session.SetLocalAppData("C:\\Shell");
  EXPECT_EQ(form->SettingsFilePath(), "C:\\Shell\\Lullwick\\Lullwick.cfg");
  session.SetLocalAppData("");
  session.SetExecutablePath("C:\\Tools\\Lullwick.exe");
  EXPECT_EQ(form->SettingsFilePath(), "C:\\Tools\\Lullwick.cfg");
}

TEST_F(AppTest, WithAConfigFolderTheFileAndTheEntryLiveThere) {
  // A Linux desktop: settings below the XDG config home, start with the system as an
  // autostart entry that is re-pointed at the running executable at start.
  const std::string config = Dir() + "/config";
  session.SetUserConfigFolder(config + "/");
  session.SetExecutablePath("/usr/bin/lullwick");
  // The stream below cannot create folders, so this one has to exist first.
  std::filesystem::create_directories(config + "/autostart");
  std::ofstream(config + "/autostart/lullwick.desktop") << "[Desktop Entry]\nExec=/old/lullwick\n";
  Start();
  EXPECT_EQ(form->SettingsFilePath(), config + "/lullwick/Lullwick.cfg");
  EXPECT_TRUE(form->AutostartToggle->Checked());
  EXPECT_EQ(ui::ReadFileBytes(config + "/autostart/lullwick.desktop"),
            AutostartEntryText("/usr/bin/lullwick"));
  form->FocusStepper->SetValue(30);
  // value_or turns a missing file into empty text, so the search fails the test instead of reading
  // an empty optional.
  EXPECT_NE(ui::ReadFileBytes(config + "/lullwick/Lullwick.cfg").value_or("").find("WorkMinutes=30\r\n"),
            std::string::npos);
  EXPECT_FALSE(CfgExists());
}

// --- start with the system ---

class Autostart : public AppTest {
 protected:
  void FlipToggle() {
    const ui::TRect r = form->AutostartToggle->BoundsRect();
    session.Click(*form, {r.Left + r.Width() / 2, r.Top + r.Height() / 2});
  }
  // Reads the registry anew each time; nullopt means that the value does not exist, which differs
  // from an empty one.
  std::optional<std::string> Value() const { return session.RegistryValue(kRunKey, "Lullwick"); }
};

// The path is quoted because it contains a space. Switching off deletes the value rather than
// emptying it, and success shows no balloon.
TEST_F(Autostart, TheToggleWritesAndRemovesTheValueAndNotTheFile) {
  Start();
  EXPECT_FALSE(form->AutostartToggle->Checked());
  FlipToggle();
  EXPECT_EQ(Value(), "\"C:\\Program Files\\Lullwick\\Lullwick.exe\" --minimized");
  FlipToggle();
  EXPECT_EQ(Value(), std::nullopt);
  EXPECT_FALSE(CfgExists());
  EXPECT_TRUE(session.Balloons().empty());
}

// Any value under this name counts as on, whatever path it holds, and the start replaces it with
// the running executable's path.
TEST_F(Autostart, SomeoneElsesValueCountsAsOnAndIsRewrittenAtStart) {
  session.SetRegistryValue(kRunKey, "Lullwick", "C:\\Old\\Place\\Lullwick.exe");
  session.SetExecutablePath("D:\\New\\Lullwick.exe");
  Start();
  EXPECT_TRUE(form->AutostartToggle->Checked());
  EXPECT_EQ(Value(), "\"D:\\New\\Lullwick.exe\" --minimized");
}

struct FailCase {
  const char* name;
  bool startOn;  // flip from on to off, else from off to on
  int failure;   // 0 write, 1 delete, 2 open
  bool afterHeadsUp;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
class AutostartFailure : public Autostart, public ::testing::WithParamInterface<FailCase> {};

// A refused change must leave the toggle showing what the registry holds, not what the user
// clicked.
TEST_P(AutostartFailure, TheToggleReturnsAndTheNoticeKeepsTheCurrentTime) {
  const FailCase c = GetParam();
  if (c.startOn) session.SetRegistryValue(kRunKey, "Lullwick", "x");
  // One minute of focus is 60 seconds, equal to the default heads-up of 60, so that balloon
  // appears almost as soon as the countdown runs.
  if (c.afterHeadsUp) WriteCfg("[Timer]\r\nWorkMinutes=1\r\n");
  Start();
  if (c.afterHeadsUp) {
    Seconds(0.25);
    ASSERT_EQ(session.Balloons().size(), 1u);
  }
  // Failures begin after Start, which itself rewrites an existing value and would otherwise meet
  // them first.
  if (c.failure == 0) session.SetRegistryWritesFail(true);
  if (c.failure == 1) session.SetRegistryDeletesFail(true);
  if (c.failure == 2) session.SetRegistryOpenFails(true);
  FlipToggle();
  // The registry's actual state shows again: on when the value could not be removed.
  const bool registryOn = c.startOn;
  EXPECT_EQ(form->AutostartToggle->Checked(), registryOn && c.failure != 2);
  ASSERT_FALSE(session.Balloons().empty());
  // The last balloon is the one to check, since the heads-up may have shown one before it.
  const ui::headless::TBalloon& b = session.Balloons().back();
  EXPECT_EQ(b.Title, "Lullwick");
  EXPECT_EQ(b.Text, "Could not change the startup setting.");
  EXPECT_EQ(b.Timeout, c.afterHeadsUp ? 8000u : 3000u);
  // In the heads-up rows the test wrote the file itself, so its absence can be checked only in the
  // others.
  if (!c.afterHeadsUp) { EXPECT_FALSE(CfgExists()); }  // the option is not kept in the file
}

// A refused delete needs the option on at first, because only switching off deletes; the write and
// open rows start from off.
INSTANTIATE_TEST_SUITE_P(
    Settings, AutostartFailure,
    ::testing::Values(FailCase{"WriteRefused", false, 0, false},
                      FailCase{"WriteRefusedAfterHeadsUp", false, 0, true},
                      FailCase{"DeleteRefused", true, 1, false},
                      FailCase{"KeyRefused", false, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
