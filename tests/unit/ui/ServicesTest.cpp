// Services of the in-memory toolkit: registry, keyboard hook, files and environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/Services.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;

namespace {

const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

TEST(Registry, KeysAndNamesIgnoreCaseAndTheRunKeyExists) {
  Session s;
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(kRun, false));
  reg.WriteString("Lullwick", "\"C:\\L.exe\" --minimized");
  EXPECT_TRUE(reg.ValueExists("LULLWICK"));
  reg.CloseKey();
  // Path and value name both differ in case from what was written, and the path also ends in a
  // backslash, so the lookup has to fold case and ignore the trailing separator.
  EXPECT_EQ(s.RegistryValue("software\\MICROSOFT\\windows\\currentversion\\run\\", "lullwick"),
            "\"C:\\L.exe\" --minimized");
  EXPECT_EQ(s.RegistryKeys()[kRun]["Lullwick"], "\"C:\\L.exe\" --minimized");

  // The order of these three opens matters: neither a read-only open nor one with the create flag
  // false may make the key. Were the creating open first, the other two would find an existing key
  // and prove nothing.
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Nothing"));
  EXPECT_FALSE(reg.OpenKey("Software\\Nothing", false));
  EXPECT_TRUE(reg.OpenKey("Software\\Nothing", true));
  // Absence is an ordinary answer, an empty optional or false, where a refused write throws.
  EXPECT_FALSE(reg.ReadString("missing").has_value());
  EXPECT_FALSE(reg.DeleteValue("missing"));
}

TEST(Registry, FailureSwitches) {
  Session s;
  // Seeded through the session rather than through reg, so that "old" is in place before any
  // switch is set and can later be shown to have survived.
  s.SetRegistryValue(kRun, "Lullwick", "old");
  TRegistry reg;

  s.SetRegistryOpenFails(true);
  // The switch wins over the create flag: kRun exists and true is passed, yet the open fails. That
  // leaves reg without a key, which is what makes the write below throw.
  EXPECT_FALSE(reg.OpenKey(kRun, true));
  EXPECT_FALSE(reg.OpenKeyReadOnly(kRun));
  EXPECT_THROW(reg.WriteString("Lullwick", "new"), ERegistryException);  // no key open
  s.SetRegistryOpenFails(false);

  // Opened before the next switches go on, so the failures that follow come from the write and the
  // delete themselves and not from a missing key.
  ASSERT_TRUE(reg.OpenKey(kRun, false));
  s.SetRegistryWritesFail(true);
  EXPECT_THROW(reg.WriteString("Lullwick", "new"), ERegistryException);
  s.SetRegistryWritesFail(false);
  s.SetRegistryDeletesFail(true);
  EXPECT_FALSE(reg.DeleteValue("Lullwick"));
  s.SetRegistryDeletesFail(false);
  EXPECT_EQ(s.RegistryValue(kRun, "Lullwick"), "old");
  EXPECT_TRUE(reg.DeleteValue("Lullwick"));
  EXPECT_FALSE(s.RegistryValue(kRun, "Lullwick").has_value());

  ASSERT_TRUE(reg.OpenKeyReadOnly(kRun));  // read-only refuses changes
  EXPECT_THROW(reg.WriteString("Lullwick", "x"), ERegistryException);
}

// Hook procedures for the tests; the handle lives in a file-level variable, as in a real
// hook module.
THookHandle g_hook = 0;
int g_seen = 0;
// The comma operator counts the call and then yields 1: a non-zero result with no call to the next
// hook.
intptr_t Swallow(int, uintptr_t, intptr_t) { return ++g_seen, 1; }
intptr_t PassOn(int code, uintptr_t w, intptr_t l) {
  ++g_seen;
  return CallNextKeyboardHook(g_hook, code, w, l);
}
// Returns non-zero just as Swallow does, but only after handing the event on. The case table
// expects this to count as not swallowed, so the result alone does not decide.
intptr_t PassThenClaim(int code, uintptr_t w, intptr_t l) {
  CallNextKeyboardHook(g_hook, code, w, l);
  return 1;
}
uint32_t g_lastVk = 0, g_lastFlags = 0;
uintptr_t g_lastMessage = 0;
// The hook's last argument carries the address of the event record. The fields are copied to
// globals so that the test can check them once HookKey has returned.
intptr_t Inspect(int code, uintptr_t w, intptr_t l) {
  const auto* ev = reinterpret_cast<const TKeyboardHookEvent*>(l);
  g_lastVk = ev->vkCode;
  g_lastFlags = ev->flags;
  g_lastMessage = w;
  return code == kHC_ACTION ? 1 : 0;
}

TEST(KeyboardHook, SwallowedMeansNonZeroWithoutCallingTheNextHook) {
  Session s;
  EXPECT_FALSE(s.HookKey(0x5B));  // no hook: nothing swallowed
  struct Case {
    TKeyboardHookProc proc;
    bool swallowed;
  };
  for (const Case& k : {Case{Swallow, true}, Case{PassOn, false}, Case{PassThenClaim, false}}) {
    // g_hook has to be set before HookKey runs, because PassOn and PassThenClaim hand it to
    // CallNextKeyboardHook.
    g_hook = SetKeyboardHook(k.proc);
    ASSERT_NE(g_hook, 0u);
    EXPECT_EQ(s.HookKey(0x5B), k.swallowed);
    EXPECT_TRUE(UnhookKeyboardHook(g_hook));
    // A handle works once: the second removal answers false and must not be counted, or
    // HookRemoveCount would be above 3 after the three rounds.
    EXPECT_FALSE(UnhookKeyboardHook(g_hook));
  }
  EXPECT_EQ(s.HookInstallCount(), 3);
  EXPECT_EQ(s.HookRemoveCount(), 3);
  EXPECT_FALSE(s.HookInstalled());

  g_hook = SetKeyboardHook(Inspect);
  // Key, flags and message are three different values, so mixing up any two of them on the way to
  // the hook would show.
  EXPECT_TRUE(s.HookKey(0x09, kLLKHF_ALTDOWN, 0x104));
  EXPECT_EQ(g_lastVk, 0x09u);
  EXPECT_EQ(g_lastFlags, kLLKHF_ALTDOWN);
  EXPECT_EQ(g_lastMessage, 0x104u);
}

TEST(KeyboardHook, RefusalAndCtrlState) {
  Session s;
  s.SetHookRefused(true);
  // A refusal is a zero handle plus a count, not an exception, and it leaves no hook installed.
  // Once the switch is off the same call succeeds.
  EXPECT_EQ(SetKeyboardHook(Swallow), 0u);
  EXPECT_EQ(s.HookRefusedCount(), 1);
  EXPECT_FALSE(s.HookInstalled());
  s.SetHookRefused(false);
  EXPECT_NE(SetKeyboardHook(Swallow), 0u);
  EXPECT_TRUE(s.HookInstalled());

  // The mask keeps the high bit, which says that the key is down at this moment.
  EXPECT_EQ(GetAsyncKeyState(kVK_CONTROL) & 0x8000, 0);
  s.SetCtrlDown(true);
  EXPECT_NE(GetAsyncKeyState(kVK_CONTROL) & 0x8000, 0);
  // Ctrl is still held here, so this also shows that its state does not leak into another key.
  EXPECT_EQ(GetAsyncKeyState(0x10), 0);  // Shift is up
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // directory_iterator gives no particular order; sorting lets the tests index the result and
  // compare it with sorted lists.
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

  // Two points of failure: this switch refuses the write, while SetCrashBeforeReplace stops after
  // the temporary file is written but before it takes the target's place. The old content must
  // survive both.
  s.SetFileWritesFail(true);
  EXPECT_THROW(WriteFileAtomically(file, "new"), EFileError);
  s.SetFileWritesFail(false);
  s.SetCrashBeforeReplace(true);
  EXPECT_THROW(WriteFileAtomically(file, "new"), EFileError);
  EXPECT_THROW(WriteFileAtomically(file, "newer"), EFileError);
  EXPECT_EQ(ReadFileBytes(file), "[Timer]\r\nWorkMinutes=40\r\n");
  // What the crash left behind: one temporary file, the earlier one already removed.
  const std::string real = std::filesystem::path(GetEnvironmentVariable("LOCALAPPDATA")) / "Lullwick";
  std::vector<std::string> left = Entries(real);
  ASSERT_EQ(left.size(), 2u);
  // The target sorts first because its name is a prefix of the temporary one. Only the length of
  // the other name is checked, 12 + 1 + 8 + 4 = 25 characters, since its middle part varies.
  EXPECT_EQ(left[0], "Lullwick.cfg");
  EXPECT_EQ(left[1].size(), std::string("Lullwick.cfg.00000000.tmp").size()) << left[1];
  // Finding "newer" and not "new" shows that the second failed write cleared away the first one's
  // leftover.
  EXPECT_EQ(ReadFileBytes(folder + "\\" + left[1]), "newer");
  s.SetCrashBeforeReplace(false);
  WriteFileAtomically(file, "new");
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(Entries(real), std::vector<std::string>{"Lullwick.cfg"});
}

TEST(Files, OnlyTheTargetsOwnLeftoversAreRemoved) {
  Session s;
  // Forward slashes, because this string also goes straight to std::ofstream and std::filesystem.
  const std::string folder = GetEnvironmentVariable("LOCALAPPDATA") + "/Lullwick";
  ForceDirectories(folder);
  // Near misses of the leftover pattern, which is the target's name, a dot, eight hex digits and
  // ".tmp": no digits, only four, a G among them, another target, or extra text at either end.
  const std::vector<std::string> others = {
      "Lullwick.cfg.tmp",         "Lullwick.cfg.1234.tmp",  "Lullwick.cfg.0000000G.tmp",
      "Other.cfg.0000000A.tmp",   "notes.tmp",              "Lullwick.cfg.0000000A.tmp.bak",
      "xLullwick.cfg.0000000A.tmp"};
  for (const std::string& n : others) std::ofstream(folder + "/" + n) << "someone's";
  std::ofstream(folder + "/Lullwick.cfg.DEADBEEF.tmp") << "ours, stale";
  std::filesystem::create_directory(folder + "/Lullwick.cfg.0000000B.tmp");  // a folder: kept
  WriteFileAtomically(folder + "/Lullwick.cfg", "x");
  // Nine names are expected: the seven near misses, the new file and the folder. DEADBEEF is the
  // one that goes.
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
  // A try block instead of EXPECT_THROW, because the exception's reason is examined too: it must
  // not be empty and must appear in the full message.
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
  // Reads are still set to fail here, so a missing file must be told apart even while existing
  // ones are refused.
  EXPECT_FALSE(ReadFileBytes(folder + "\\a.cfg\\b.cfg").has_value());
  s.SetFileReadsFail(false);
  EXPECT_EQ(ReadFileBytes(folder + "\\a.cfg"), "1");
}

TEST(Files, EachSessionHasItsOwnProfileFolder) {
  std::string first;
  {
    // The inner scope ends this session, and its folder must be gone with it before the check
    // after the block.
    Session s;
    first = LocalAppDataFolder();
    EXPECT_EQ(GetEnvironmentVariable("localappdata"), first);
    ForceDirectories(first + "\\Lullwick");
    WriteFileAtomically(first + "\\Lullwick\\a.cfg", "1");
    // Drive-letter paths stay inside the session too.
    ForceDirectories("C:\\Program Files\\Lullwick");
    WriteFileAtomically("C:\\Program Files\\Lullwick\\Lullwick.cfg", "2");
    EXPECT_EQ(ReadFileBytes("C:\\Program Files\\Lullwick\\Lullwick.cfg"), "2");
    EXPECT_FALSE(std::filesystem::exists("C:/Program Files"));
  }
  EXPECT_FALSE(std::filesystem::exists(first));
  Session s;
  EXPECT_NE(LocalAppDataFolder(), first);
  // The variable and the folder have separate setters, and either may be empty without an error.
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
  // Only the address that was opened is listed; the refused one leaves no trace.
  EXPECT_EQ(s.OpenedUrls(), (std::vector<std::string>{"https://lullwick.example"}));
  EXPECT_EQ(ExecutablePath(), "C:\\Program Files\\Lullwick\\Lullwick.exe");
  EXPECT_TRUE(CommandLineArgs().empty());
  s.SetCommandLine({"--minimized", "-demo"});
  EXPECT_EQ(CommandLineArgs(), (std::vector<std::string>{"--minimized", "-demo"}));
}

}  // namespace
