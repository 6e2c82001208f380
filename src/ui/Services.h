// The operating-system services the program uses beside its windows: clock, sound, URLs,
// environment, folders, files, the per-user registry, the keyboard filter, the context
// sources (what the user is doing) and the single-instance claim. Each call
// goes to the installed backend's part for that concern (ui/Backend.h).
// Strings are UTF-8; paths use the platform's separators ('\' on Windows; the headless
// backend maps '\' to '/').
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/DateTime.h"
#include "ui/ContextTypes.h"
#include "ui/Keys.h"
#include "ui/Types.h"

namespace ui {

// --- clock ---
TDateTime Now();             // local date-time, millisecond resolution
uint64_t GetTickCount64();   // milliseconds since an arbitrary start, never going back
uint64_t GetAwakeTickCount64();  // the same, not counting time asleep (IClock::AwakeTickCount)
// The current moment in UTC (a daylight-saving change does not move it; setting the
// system's clock does). Where the backend cannot tell, the local date-time.
TDateTime UtcNow();
// A local time of day in the user's format, without seconds ("14:30", "2:30 PM").
std::string FormatTimeOfDay(TDateTime Local);

// --- sound, shell, environment ---
void MessageBeep();                       // the default notification sound
bool OpenURL(const std::string& Url);     // opens in the default browser; false on failure
// Opens an existing file in the program the desktop uses for its type (a spreadsheet for a
// .csv); false on failure. Only plain documents (IsPlainDocument), never a program, a
// script or a shortcut, whatever the path says.
bool OpenDocument(const std::string& Path);
// Whether a path names a plain document by its extension: .csv, .txt or .log, any letter
// case. Pure.
bool IsPlainDocument(const std::string& Path);
std::string GetEnvironmentVariable(const std::string& Name);  // "" when not set
std::string LocalAppDataFolder();         // the shell's per-user local application-data folder, "" if none
// The per-user folder where the platform's convention keeps program settings and autostart
// entries (the XDG config home on Linux: $XDG_CONFIG_HOME, else ~/.config); "" on Windows,
// whose programs keep their settings below LOCALAPPDATA and start through the Run key.
std::string UserConfigFolder();
// Whether a text is a web address the shell may open: http:// or https:// (any letter case)
// with something after it, and no control character, space or double quote. Pure.
bool IsWebAddress(const std::string& Url);
std::string ExecutablePath();             // full path of the running executable
std::vector<std::string> CommandLineArgs();  // the arguments after the program's own path

// --- files ---
// what() is the whole report in English; Reason() is the system's own text for the cause
// (in the system's language; "" when the system gave none), for messages of the program's own.
class EFileError : public std::runtime_error {
 public:
  explicit EFileError(const std::string& What, std::string Reason = {})
      : std::runtime_error(What), Reason_(std::move(Reason)) {}
  const std::string& Reason() const { return Reason_; }

 private:
  std::string Reason_;
};
// The whole file; nothing when it does not exist (nor its folder). A file that exists but
// cannot be read (locked, denied, a folder in its place, too large) throws EFileError.
std::optional<std::string> ReadFileBytes(const std::string& Path);
// Creates the folder and every missing parent; throws EFileError when it cannot.
void ForceDirectories(const std::string& Path);
// Replaces the file's content in one step: the bytes go to a temporary file in the same
// folder, are flushed to the disk, and the temporary file then replaces the old one, so a
// crash leaves either the old file or the new one. Throws EFileError on any failure, with
// the old file left as it was. Temporary files that earlier writes of the same file left in
// its folder (a crash, a killed process) are removed first; only names this function makes
// for that file are touched, and never a file another write is still holding open.
void WriteFileAtomically(const std::string& Path, const std::string& Bytes);
// Adds bytes at the end of the file, making the file when it is missing (not its folder),
// and flushes them to the disk before returning: a journal written row by row. Whatever
// else writes to the file at the same moment, each call's bytes land together at the end.
// Throws EFileError when the file cannot be opened, written or flushed; a failure part-way
// (a full disk) may leave the first part of the bytes in the file.
void AppendFileBytes(const std::string& Path, const std::string& Bytes);
// Removes the file; true when it is gone afterwards (removed, or there was none).
bool DeleteFile(const std::string& Path);

// --- per-user registry (HKEY_CURRENT_USER) ---
// On a platform without a registry every key fails to open.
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
  bool OpenKeyReadOnly(const std::string& Path);           // KEY_READ
  bool OpenKey(const std::string& Path, bool CanCreate);   // KEY_READ | KEY_WRITE
  bool ValueExists(const std::string& Name);
  std::optional<std::string> ReadString(const std::string& Name);
  void WriteString(const std::string& Name, const std::string& Value);  // throws ERegistryException
  bool DeleteValue(const std::string& Name);               // false when the deletion failed
  void CloseKey();

 private:
  std::unique_ptr<IRegistryKey> Key_;
};

// --- keyboard filter (the filter's type is in ui/Keys.h) ---
// Puts a filter over the keyboard until it is removed. On Windows it sees every key event of
// the desktop; where the platform has no system-wide hook the backend holds the keyboard for
// the program's focused window instead, which then gets the keys the filter lets through.
// Several filters may be installed; the newest is asked first and a swallowed key goes no
// further. Returns 0 when the system refuses (or the backend has no keyboard filter):
// nothing is installed, and a later call may succeed.
TKeyFilterHandle InstallKeyFilter(TKeyFilter Filter);
// False when the handle is not installed, or when no backend is installed any more.
bool RemoveKeyFilter(TKeyFilterHandle Handle);

// --- context sources (see ui/BackendContext.h; a backend without them answers "nothing
// going on": no idle time, no full-screen window, notifications accepted, no capture) ---
uint64_t InputIdleMilliseconds();
bool ForegroundCoversMonitor();
TNotificationState UserNotificationState();
bool CaptureDeviceInUse();

// Another program records from a microphone (the audio stack: a capture stream or session
// that is running, on a real input device, not a monitor of an output).
TActivity MicrophoneActivity();
// Another program of the user holds a camera open.
TActivity CameraActivity();
// The desktop's do-not-disturb is on (notification banners off, the notification server
// inhibited).
TActivity DoNotDisturbActivity();
// A program keeps the session from going idle through the session manager (a video player,
// a browser playing a video).
TActivity IdleInhibitActivity();
// One use in progress that a capability store records: the device ("microphone" or
// "webcam"), the program as the store names it (a packaged app's name, or an executable's
// path with '#' for '\'), and the use's start stamp (which tells a new use from an old one).
std::vector<TCaptureRecord> CaptureStoreUses();
// The scheduler has no more questions for the sources until a break next falls due: each
// lets go of what it holds open only to answer them (a sound server connection, watches).
void RestContextSources();
// Whether a window's outer rectangle covers the whole of a monitor's bounds.
constexpr bool CoversMonitor(const TRect& Window, const TRect& Monitor) {
  return !Monitor.IsEmpty() && Window.Left <= Monitor.Left && Window.Top <= Monitor.Top &&
         Window.Right >= Monitor.Right && Window.Bottom >= Monitor.Bottom;
}
// One record of a capability store (Windows keeps one per program that used a microphone
// or camera): the last use's start and stop as system time stamps, 0 when never written.
// A use is going on while it has started and not stopped since.
constexpr bool CaptureUseInProgress(uint64_t LastStart, uint64_t LastStop) {
  return LastStart != 0 && (LastStop == 0 || LastStop < LastStart);
}

// --- one copy per session (see ui/BackendInstance.h) ---
// True when this process is the only one of the session holding name (and now holds it),
// also when the backend has no such service; false when another process holds it.
bool ClaimSingleInstance(const std::string& Name);
// Asks the holder of name to come forward; false when it could not be reached.
bool SignalFirstInstance(const std::string& Name);

}  // namespace ui
