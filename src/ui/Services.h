// The operating-system services the program uses beside its windows: clock, sound, URLs,
// environment, folders, files, the per-user registry, and the low-level keyboard hook.
// Strings are UTF-8; paths use the platform's separators ('\' on Windows; the headless
// backend maps '\' to '/').
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/DateTime.h"

namespace ui {

// --- clock ---
TDateTime Now();             // local date-time, millisecond resolution
uint64_t GetTickCount64();   // milliseconds since an arbitrary start, never going back

// --- sound, shell, environment ---
void MessageBeep();                       // the default notification sound
bool OpenURL(const std::string& url);     // opens in the default browser; false on failure
std::string GetEnvironmentVariable(const std::string& name);  // "" when not set
std::string LocalAppDataFolder();         // the shell's per-user local application-data folder, "" if none
// The per-user folder where the platform's convention keeps program settings and autostart
// entries (the XDG config home on Linux: $XDG_CONFIG_HOME, else ~/.config); "" on Windows,
// whose programs keep their settings below LOCALAPPDATA and start through the Run key.
std::string UserConfigFolder();
// Whether a text is a web address the shell may open: http:// or https:// (any letter case)
// with something after it, and no control character, space or double quote. Pure.
bool IsWebAddress(const std::string& url);
std::string ExecutablePath();             // full path of the running executable
std::vector<std::string> CommandLineArgs();  // the arguments after the program's own path

// --- files ---
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadFileBytes(const std::string& path);
// Creates the folder and every missing parent; throws EFileError when it cannot.
void ForceDirectories(const std::string& path);
// Replaces the file's content in one step: the bytes go to a temporary file in the same
// folder, are flushed to the disk, and the temporary file then replaces the old one, so a
// crash leaves either the old file or the new one. Throws EFileError on any failure, with
// the old file left as it was.
void WriteFileAtomically(const std::string& path, const std::string& bytes);
// Removes the file; true when it is gone afterwards (removed, or there was none).
bool DeleteFile(const std::string& path);

// --- per-user registry (HKEY_CURRENT_USER) ---
class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class IRegistryKey;
class TRegistry {
 public:
  TRegistry();
  ~TRegistry();  // closes the key
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  bool OpenKeyReadOnly(const std::string& path);           // KEY_READ
  bool OpenKey(const std::string& path, bool canCreate);   // KEY_READ | KEY_WRITE
  bool ValueExists(const std::string& name);
  std::optional<std::string> ReadString(const std::string& name);
  void WriteString(const std::string& name, const std::string& value);  // throws ERegistryException
  bool DeleteValue(const std::string& name);               // false when the deletion failed
  void CloseKey();

 private:
  IRegistryKey* key_ = nullptr;  // owned
};

// --- low-level keyboard hook ---
// The event record the system passes to a low-level keyboard hook (KBDLLHOOKSTRUCT's layout).
struct TKeyboardHookEvent {
  uint32_t vkCode;
  uint32_t scanCode;
  uint32_t flags;   // 0x20: Alt was down during the event; 0x80: key released
  uint32_t time;
  uintptr_t dwExtraInfo;
};
constexpr uint32_t kLLKHF_ALTDOWN = 0x20;
constexpr int kHC_ACTION = 0;
constexpr int kVK_CONTROL = 0x11;
// Code, WParam (the message: key down/up, system key down/up), LParam (a TKeyboardHookEvent*).
using TKeyboardHookProc = intptr_t (*)(int Code, uintptr_t WParam, intptr_t LParam);
using THookHandle = uintptr_t;
// Installs a system-wide low-level keyboard hook on the calling thread; 0 when refused.
THookHandle SetKeyboardHook(TKeyboardHookProc proc);
intptr_t CallNextKeyboardHook(THookHandle hook, int code, uintptr_t wParam, intptr_t lParam);
bool UnhookKeyboardHook(THookHandle hook);
int16_t GetAsyncKeyState(int virtualKey);  // high bit 0x8000 set while the key is down

}  // namespace ui
