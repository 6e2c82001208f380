// One copy per session: the start-up rule on the headless claim (run, ask the first copy to
// come forward, end quietly, explain a demonstration in the user's language) and the first
// copy's answer to a later start.
#include "AppFixture.h"
#include "app/uInstance.h"

namespace {

class SingleInstance : public AppTest {
 protected:
  bool StartCopy(const std::vector<std::string>& args) {
    session.SetCommandLine(args);
    ui::Application->Name = "Lullwick";
    return StartAsOnlyCopy(args);
  }
};

TEST_F(SingleInstance, TheOnlyCopyRunsAndHoldsTheName) {
  EXPECT_TRUE(StartCopy({"--demo"}));
  EXPECT_EQ(session.InstanceClaims(), std::vector<std::string>{"Lullwick"});
  EXPECT_TRUE(session.InstanceSignals().empty());
  EXPECT_TRUE(session.Messages().empty());
}

struct Later {
  const char* name;
  std::vector<std::string> args;
  const char* language;  // of the settings file
  bool signals;          // asks the first copy to show its window
  bool explains;         // a message box says why
};
void PrintTo(const Later& c, std::ostream* os) { *os << c.name; }
class LaterCopy : public SingleInstance, public ::testing::WithParamInterface<Later> {};

TEST_P(LaterCopy, NeverStartsASecondCycle) {
  const Later& c = GetParam();
  WriteCfg(std::string("[Window]\r\nLanguage=") + c.language + "\r\n");
  session.SetOtherInstanceRunning(true);
  EXPECT_FALSE(StartCopy(c.args));
  EXPECT_EQ(session.InstanceSignals().size(), c.signals ? 1u : 0u);
  ASSERT_EQ(session.Messages().size(), c.explains ? 1u : 0u);
  if (c.explains) {
    CurrentLanguage = TLang(LanguageFromCode(c.language));
    EXPECT_EQ(session.Messages()[0], Tr(sAlreadyRunning));
    EXPECT_EQ(session.MessagesRightToLeft()[0], CurrentLanguage == lgArabic);
  }
  EXPECT_TRUE(session.Windows().empty());
  EXPECT_EQ(session.Tray(), nullptr);
  EXPECT_TRUE(session.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Start, LaterCopy,
    ::testing::Values(Later{"ByHand", {}, "en", true, false},
                      Later{"AtLogOn", {"--minimized"}, "en", false, false},
                      Later{"Demo", {"--demo"}, "en", false, true},
                      Later{"DemoMinimized", {"-demo", "--minimized"}, "sq", false, true},
                      Later{"DemoInArabic", {"--demo"}, "ar", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the platform keeps settings in its config folder (Linux), the language is read
// there, from the file the window writes.
TEST_F(SingleInstance, TheLanguageComesFromTheFileTheWindowUses) {
  const std::string config = Dir() + "/config";
  session.SetUserConfigFolder(config);
  std::filesystem::create_directories(config + "/lullwick");
  std::ofstream(config + "/lullwick/Lullwick.cfg", std::ios::binary) << "[Window]\r\nLanguage=sq\r\n";
  session.SetOtherInstanceRunning(true);
  EXPECT_FALSE(StartCopy({"--demo"}));
  ASSERT_EQ(session.Messages().size(), 1u);
  CurrentLanguage = lgAlbanian;
  EXPECT_EQ(session.Messages()[0], Tr(sAlreadyRunning));
}

TEST_F(SingleInstance, AnUnreadableFileExplainsInEnglish) {
  WriteCfg("[Window]\r\nLanguage=ar\r\n");
  session.SetFileReadsFail(true);
  session.SetOtherInstanceRunning(true);
  EXPECT_FALSE(StartCopy({"--demo"}));
  ASSERT_EQ(session.Messages().size(), 1u);
  CurrentLanguage = lgEnglish;
  EXPECT_EQ(session.Messages()[0], Tr(sAlreadyRunning));
}

TEST_F(SingleInstance, TheFirstCopyComesForwardUnlessOnABreak) {
  Start({"--minimized"});
  ASSERT_FALSE(Info().Visible);
  session.RequestFromLaterInstance();
  EXPECT_TRUE(Info().Visible);
  EXPECT_TRUE(Info().Active);
  form->Hide();
  form->BreakNowClick(nullptr);
  session.RequestFromLaterInstance();
  EXPECT_FALSE(Info().Visible);
}

}  // namespace
