// Services of the in-memory toolkit: registry, keyboard filter, files and environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/Forms.h"
#include "ui/Services.h"
#include "ui/TempFiles.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;

namespace {

const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

TEST(Registry, KeysAndNamesIgnoreCaseAndTheRunKeyExists) {
  Session s;
  TRegistry reg;
  // The second argument says whether to create a missing key. With false this succeeds only
  // because the session starts with the Run key in place.
  ASSERT_TRUE(reg.OpenKey(kRun, false));
  reg.WriteString("Lullwick", "\"C:\\L.exe\" --minimized");
  EXPECT_TRUE(reg.ValueExists("LULLWICK"));
  reg.CloseKey();
  // The lookup differs from kRun in case and also ends in a backslash, and both must still lead to
  // the same key.
  EXPECT_EQ(s.RegistryValue("software\\MICROSOFT\\windows\\currentversion\\run\\", "lullwick"),
            "\"C:\\L.exe\" --minimized");
  EXPECT_EQ(s.RegistryKeys()[kRun]["Lullwick"], "\"C:\\L.exe\" --minimized");

  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Nothing"));
  EXPECT_FALSE(reg.OpenKey("Software\\Nothing", false));
  // Creating the key also opens it, and it starts without values: reading a missing one gives an
  // empty optional and deleting it gives false, neither throws.
  EXPECT_TRUE(reg.OpenKey("Software\\Nothing", true));
  EXPECT_FALSE(reg.ReadString("missing").has_value());
  EXPECT_FALSE(reg.DeleteValue("missing"));
}

TEST(Registry, FailureSwitches) {
  Session s;
  s.SetRegistryValue(kRun, "Lullwick", "old");
  TRegistry reg;

  // A failed open is reported by false and leaves no key open, which is why the write after it
  // throws even though writes themselves aren't set to fail yet.
  s.SetRegistryOpenFails(true);
  EXPECT_FALSE(reg.OpenKey(kRun, true));
  EXPECT_FALSE(reg.OpenKeyReadOnly(kRun));
  EXPECT_THROW(reg.WriteString("Lullwick", "new"), ERegistryException);  // no key open
  s.SetRegistryOpenFails(false);

  // Opened before writes are made to fail, so the exception that follows can only come from the
  // write and not from a missing key.
  ASSERT_TRUE(reg.OpenKey(kRun, false));
  s.SetRegistryWritesFail(true);
  EXPECT_THROW(reg.WriteString("Lullwick", "new"), ERegistryException);
  s.SetRegistryWritesFail(false);
  s.SetRegistryDeletesFail(true);
  // A failed delete is told by the return value, while a failed write throws. The "old" read back
  // afterwards shows that neither changed the stored value.
  EXPECT_FALSE(reg.DeleteValue("Lullwick"));
  s.SetRegistryDeletesFail(false);
  EXPECT_EQ(s.RegistryValue(kRun, "Lullwick"), "old");
  EXPECT_TRUE(reg.DeleteValue("Lullwick"));
  EXPECT_FALSE(s.RegistryValue(kRun, "Lullwick").has_value());

  ASSERT_TRUE(reg.OpenKeyReadOnly(kRun));  // read-only refuses changes
  EXPECT_THROW(reg.WriteString("Lullwick", "x"), ERegistryException);
}

// Filters for the tests; each records what it was asked in a file-level log, as a real
// filter may touch only its own module's state.
std::string g_asked;
// Returning true swallows the key. The entry spells out what was passed on: the left Windows key
// with both modifiers gives "win(91,alt,ctrl) ", Escape alone gives "win(27) ".
bool SwallowWinKeys(TKey key, bool alt, bool ctrl) noexcept {
  g_asked += "win(" + std::to_string(key) + (alt ? ",alt" : "") + (ctrl ? ",ctrl" : "") + ") ";
  return key == kKeyLeftWin;
}
bool SwallowTab(TKey key, bool, bool) noexcept {
  g_asked += "tab ";
  return key == kKeyTab;
}

TEST(KeyFilter, NewestFirstAndASwallowedKeyGoesNoFurther) {
  Session s;
  // The log is shared by the whole file, so it is emptied before each group of checks that reads
  // it.
  g_asked.clear();
  EXPECT_FALSE(s.FilterKey(kKeyLeftWin));  // no filter: nothing swallowed
  const TKeyFilterHandle older = InstallKeyFilter(SwallowWinKeys);
  const TKeyFilterHandle newer = InstallKeyFilter(SwallowTab);
  ASSERT_NE(older, 0u);
  ASSERT_NE(newer, 0u);
  EXPECT_NE(older, newer);

  EXPECT_TRUE(s.FilterKey(kKeyTab, true, false));
  EXPECT_EQ(g_asked, "tab ");
  g_asked.clear();
  // SwallowTab is newer and is asked first; it lets the key pass, so SwallowWinKeys gets its turn
  // and swallows it. With Tab above, the older filter was never asked.
  EXPECT_TRUE(s.FilterKey(kKeyLeftWin, true, true));
  EXPECT_EQ(g_asked, "tab win(91,alt,ctrl) ");
  g_asked.clear();
  EXPECT_FALSE(s.FilterKey(kKeyEscape));
  EXPECT_EQ(g_asked, "tab win(27) ");

  EXPECT_TRUE(RemoveKeyFilter(newer));
  EXPECT_FALSE(RemoveKeyFilter(newer));  // once only
  EXPECT_FALSE(RemoveKeyFilter(0));
  EXPECT_FALSE(s.FilterKey(kKeyTab));
  EXPECT_TRUE(s.KeyFilterInstalled());
  EXPECT_TRUE(RemoveKeyFilter(older));
  EXPECT_FALSE(s.KeyFilterInstalled());
  EXPECT_EQ(s.KeyFilterInstallCount(), 2);
  // Four removals were tried, but the repeated one and the one for handle 0 found nothing and
  // aren't counted.
  EXPECT_EQ(s.KeyFilterRemoveCount(), 2);
}

TEST(KeyFilter, RefusedInstallsAndRemovalWithoutAToolkit) {
  // Declared outside the block so that the handle outlives the session that issued it.
  TKeyFilterHandle h = 0;
  {
    Session s;
    s.SetKeyFilterRefused(true);
    // A refused install is told by handle 0, the value that RemoveKeyFilter turns down, and is
    // counted apart from the installs.
    EXPECT_EQ(InstallKeyFilter(SwallowTab), 0u);
    EXPECT_EQ(s.KeyFilterRefusedCount(), 1);
    EXPECT_FALSE(s.KeyFilterInstalled());
    s.SetKeyFilterRefused(false);
    h = InstallKeyFilter(SwallowTab);
    EXPECT_NE(h, 0u);
    EXPECT_TRUE(s.FilterKey(kKeyTab));
  }
  // A module's finalizer may remove its filter after the toolkit has gone.
  EXPECT_FALSE(RemoveKeyFilter(h));
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  // Folders are listed along with files. The sort is needed because directory_iterator promises no
  // order, and a missing folder makes it throw.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, AtomicWriteReplacesTheFileOrLeavesItAlone) {
  Session s;
  const std::string folder = GetEnvironmentVariable("LOCALAPPDATA") + "\\Lullwick";
  const std::string file = folder + "\\Lullwick.cfg";
  EXPECT_FALSE(ReadFileBytes(file).has_value());
  EXPECT_THROW(WriteFileAtomically(file, "x"), EFileError);  // the folder is missing
  ForceDirectories(folder);
  WriteFileAtomically(file, "[Timer]\r\nWorkMinutes=40\r\n");
  EXPECT_EQ(ReadFileBytes(file), "[Timer]\r\nWorkMinutes=40\r\n");

  s.SetFileWritesFail(true);
  EXPECT_THROW(WriteFileAtomically(file, "new"), EFileError);
  s.SetFileWritesFail(false);
  // Entries goes straight to the file system, without the toolkit's handling of backslashes, so
  // this path is joined by std::filesystem instead.
  const std::string real = std::filesystem::path(GetEnvironmentVariable("LOCALAPPDATA")) / "Lullwick";
  // A full disk: each failed write takes its temporary file with it.
  s.SetFileDiskFull(true);
  // Two rounds, so that a temporary file left by the first would show up in the listing of the
  // second.
  for (int i = 0; i < 2; ++i) {
    try {
      WriteFileAtomically(file, "new");
      ADD_FAILURE() << "a write to a full disk succeeded";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Reason(), "No space left on device");
    }
    EXPECT_EQ(Entries(real), std::vector<std::string>{"Lullwick.cfg"});
  }
  s.SetFileDiskFull(false);
  s.SetCrashBeforeReplace(true);
  // Both writes stop after filling their temporary file and before replacing the target. The
  // second first clears away the one holding "new", so the only leftover holds "newer".
  EXPECT_THROW(WriteFileAtomically(file, "new"), EFileError);
  EXPECT_THROW(WriteFileAtomically(file, "newer"), EFileError);
  EXPECT_EQ(ReadFileBytes(file), "[Timer]\r\nWorkMinutes=40\r\n");
  // What the crash left behind: one temporary file, the earlier one already removed.
  std::vector<std::string> left = Entries(real);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], "Lullwick.cfg");
  // Only the length is compared, since the eight digits aren't known here: 12 for the name, 9 for
  // the dot and digits, 4 for ".tmp", 25 in all.
  EXPECT_EQ(left[1].size(), std::string("Lullwick.cfg.00000000.tmp").size()) << left[1];
  EXPECT_EQ(ReadFileBytes(folder + "\\" + left[1]), "newer");
  s.SetCrashBeforeReplace(false);
  WriteFileAtomically(file, "new");
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(Entries(real), std::vector<std::string>{"Lullwick.cfg"});
}

TEST(Files, TemporaryFileNames) {
  EXPECT_EQ(TempFileName("Lullwick.cfg", 0xDEADBEEF), "Lullwick.cfg.DEADBEEF.tmp");
  // The number is written as eight upper-case hex digits, padded with zeros: 10 becomes 0000000A.
  // Matching takes the digits in either case, as 0123abCD shows, even when the name itself must
  // match exactly.
  EXPECT_EQ(TempFileName("Lullwick.cfg", 10), "Lullwick.cfg.0000000A.tmp");
  EXPECT_TRUE(IsTempFileFor("Lullwick.cfg.0123abCD.tmp", "Lullwick.cfg"));
  // Windows' names are the same in any case; POSIX ones are not.
  EXPECT_TRUE(IsTempFileFor("LULLWICK.CFG.DEADBEEF.TMP", "Lullwick.cfg", true));
  EXPECT_FALSE(IsTempFileFor("LULLWICK.CFG.DEADBEEF.TMP", "Lullwick.cfg"));
}

TEST(Files, OnlyTheTargetsOwnLeftoversAreRemoved) {
  Session s;
  const std::string folder = GetEnvironmentVariable("LOCALAPPDATA") + "/Lullwick";
  ForceDirectories(folder);
  // Near misses, each wrong in one way: no digits, four digits, G as a digit, another file's name,
  // something after ".tmp", something before the name. A looser match would delete a file that
  // belongs to someone else.
  const std::vector<std::string> others = {
      "Lullwick.cfg.tmp",         "Lullwick.cfg.1234.tmp",  "Lullwick.cfg.0000000G.tmp",
      "Other.cfg.0000000A.tmp",   "notes.tmp",              "Lullwick.cfg.0000000A.tmp.bak",
      "xLullwick.cfg.0000000A.tmp"};
  for (const std::string& n : others) std::ofstream(folder + "/" + n) << "someone's";
  std::ofstream(folder + "/Lullwick.cfg.DEADBEEF.tmp") << "ours, stale";
  std::filesystem::create_directory(folder + "/Lullwick.cfg.0000000B.tmp");  // a folder: kept
  WriteFileAtomically(folder + "/Lullwick.cfg", "x");
  // Everything but the DEADBEEF file is expected to remain, together with the newly written
  // target.
  std::vector<std::string> want = others;
  want.push_back("Lullwick.cfg");
  want.push_back("Lullwick.cfg.0000000B.tmp");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Entries(folder), want);
}

TEST(Files, AFileThatExistsButCannotBeReadIsNotAMissingOne) {
  Session s;
  const std::string folder = GetEnvironmentVariable("LOCALAPPDATA") + "\\Lullwick";
  ForceDirectories(folder);
  WriteFileAtomically(folder + "\\a.cfg", "1");
  // An empty result means "no such file", and a caller could take that as leave to start afresh.
  // Anything present but unreadable must therefore throw.
  try {
    (void)ReadFileBytes(folder);  // a folder in the file's place
    ADD_FAILURE() << "a folder read as a file";
  } catch (const EFileError& e) {
    EXPECT_FALSE(e.Reason().empty());
    EXPECT_NE(std::string(e.what()).find(e.Reason()), std::string::npos);
  }
  s.SetFileReadsFail(true);
  try {
    (void)ReadFileBytes(folder + "\\a.cfg");
    ADD_FAILURE() << "the refused read went through";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Reason(), "Permission denied");
  }
  // Still missing: a file that is not there, or whose folder is a file.
  EXPECT_FALSE(ReadFileBytes(folder + "\\none.cfg").has_value());
  // a.cfg is a file, so nothing can exist below it; this counts as missing and doesn't throw, even
  // while reads are set to fail.
  EXPECT_FALSE(ReadFileBytes(folder + "\\a.cfg\\b.cfg").has_value());
  s.SetFileReadsFail(false);
  EXPECT_EQ(ReadFileBytes(folder + "\\a.cfg"), "1");
}

TEST(Files, EachSessionHasItsOwnProfileFolder) {
  std::string first;
  {
    Session s;
    first = LocalAppDataFolder();
    EXPECT_EQ(GetEnvironmentVariable("localappdata"), first);
    ForceDirectories(first + "\\Lullwick");
    WriteFileAtomically(first + "\\Lullwick\\a.cfg", "1");
    // Drive-letter paths stay inside the session too.
    ForceDirectories("C:\\Program Files\\Lullwick");
    WriteFileAtomically("C:\\Program Files\\Lullwick\\Lullwick.cfg", "2");
    EXPECT_EQ(ReadFileBytes("C:\\Program Files\\Lullwick\\Lullwick.cfg"), "2");
    // Asks the real file system, past the toolkit, to show that the write above was redirected and
    // made no such folder.
    EXPECT_FALSE(std::filesystem::exists("C:/Program Files"));
  }
  // The folder goes with its session, so no test finds files left by an earlier one.
  EXPECT_FALSE(std::filesystem::exists(first));
  Session s;
  EXPECT_NE(LocalAppDataFolder(), first);
  s.SetEnv("LOCALAPPDATA", "");
  EXPECT_EQ(GetEnvironmentVariable("LOCALAPPDATA"), "");
  s.SetLocalAppData("");
  EXPECT_EQ(LocalAppDataFolder(), "");
}

TEST(Shell, BeepsUrlsAndProgramFacts) {
  Session s;
  MessageBeep();
  MessageBeep();
  EXPECT_TRUE(OpenURL("https://lullwick.example"));
  s.SetOpenUrlFails(true);
  EXPECT_FALSE(OpenURL("https://other.example"));
  EXPECT_EQ(s.Beeps(), 2);
  // The address whose opening failed isn't recorded, only the one that went through.
  EXPECT_EQ(s.OpenedUrls(), (std::vector<std::string>{"https://lullwick.example"}));
  EXPECT_EQ(ExecutablePath(), "C:\\Program Files\\Example\\Example.exe");
  EXPECT_TRUE(CommandLineArgs().empty());
  s.SetCommandLine({"--minimized", "-demo"});
  EXPECT_EQ(CommandLineArgs(), (std::vector<std::string>{"--minimized", "-demo"}));
}

// What the shells of the native backends hand on: anything else could start a program.
TEST(Shell, OnlyWebAddressesAreOpened) {
  // The scheme may be in any case but must be exactly http or https with something after the
  // slashes. A space, quote, tab or DEL anywhere rules the address out.
  const struct {
    const char* url;
    bool web;
  } cases[] = {
      {"https://lullwick.example", true}, {"http://a", true},          {"HTTPS://A.example/x?y=1", true},
      {"https://", false},                {"http://", false},          {"ftp://a.example", false},
      {"file:///etc/passwd", false},      {"calc.exe", false},         {"httpsx://a", false},
      {" https://a", false},              {"https://a b", false},      {"https://a\"b", false},
      {"https://a\tb", false},            {"https://a\x7F", false},    {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
}

// A document is opened only when it is an existing plain document: never a program, a
// script, a shortcut or a folder, whatever its path.
TEST(Shell, OnlyExistingPlainDocumentsAreOpened) {
  // Judged by the path's text alone, so these files needn't exist. Only the last extension of the
  // last part counts: "history.csv.exe" is an exe, and "C:\\dir.csv\\file" has no extension
  // because the dot belongs to the folder.
  const struct {
    const char* path;
    bool plain;
  } cases[] = {
      {"C:\\Users\\a\\history.csv", true}, {"/home/a/notes.TXT", true}, {"x.log", true},
      {"history.csv.exe", false},            {"run.bat", false},           {"a.desktop", false},
      {"C:\\dir.csv\\file", false},        {"csv", false},               {"history.", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainDocument(c.path), c.plain) << c.path;

  Session s;
  const std::string dir = GetEnvironmentVariable("LOCALAPPDATA");
  WriteFileAtomically(dir + "/history.csv", "time\r\n");
  // The program file really exists, so its refusal below comes from its kind and not from a
  // missing file.
  WriteFileAtomically(dir + "/tool.exe", "MZ");
  EXPECT_TRUE(OpenDocument(dir + "/history.csv"));
  EXPECT_FALSE(OpenDocument(dir + "/missing.csv"));
  EXPECT_FALSE(OpenDocument(dir + "/tool.exe"));
  s.SetOpenUrlFails(true);
  EXPECT_FALSE(OpenDocument(dir + "/history.csv"));
  EXPECT_EQ(s.OpenedDocuments(), (std::vector<std::string>{dir + "/history.csv"}));
  EXPECT_TRUE(s.OpenedUrls().empty());
}

TEST(Files, AppendsAddToTheEndAndAFullDiskKeepsWhatFit) {
  Session s;
  const std::string path = GetEnvironmentVariable("LOCALAPPDATA") + "/journal.csv";
  AppendFileBytes(path, "one\n");  // made when missing
  AppendFileBytes(path, "two\n");
  EXPECT_EQ(ReadFileBytes(path), "one\ntwo\n");
  // Room for three bytes: "thr" of "three\n" is kept and the call still throws. An append isn't
  // undone, unlike an atomic write, so a reader may meet a cut last line.
  s.SetAppendRoom(3);
  try {
    AppendFileBytes(path, "three\n");
    ADD_FAILURE() << "a full disk took the whole append";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Reason(), "No space left on device");
  }
  EXPECT_EQ(ReadFileBytes(path), "one\ntwo\nthr");
  s.SetAppendRoom(-1);
  // A refused append adds nothing at all, so the file still ends in the "thr" of the earlier one.
  s.SetFileAppendsFail(true);
  EXPECT_THROW(AppendFileBytes(path, "four\n"), EFileError);
  EXPECT_EQ(ReadFileBytes(path), "one\ntwo\nthr");
}

TEST(Dialogs, AQuestionIsAskedWithItsAnswersAndNoIsTheDefault) {
  Session s;
  EXPECT_FALSE(Application->Confirm("Clear?", "Clear", "Cancel", false));
  s.SetConfirmAnswer(true);
  EXPECT_TRUE(Application->Confirm("Fshi?", "Fshi", "Anulo", false));
  // Each question is recorded with both button texts whatever the answer was, so the declined
  // first one is listed too.
  EXPECT_EQ(s.Confirmations(), (std::vector<std::string>{"Clear?|Clear|Cancel", "Fshi?|Fshi|Anulo"}));
}

}  // namespace
