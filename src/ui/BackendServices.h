// The backend's system services, one small interface per concern so that each can be
// written and tested on its own: the clock, files, the process's environment, the desktop
// shell (sound, links) and the per-user registry.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/DateTime.h"

namespace ui {

class IClock {
 public:
  virtual ~IClock() = default;
  virtual TDateTime Now() = 0;          // local wall-clock date-time
  virtual uint64_t TickCount() = 0;     // milliseconds, monotonic
  // Milliseconds the computer has been awake, monotonic: unlike TickCount (which, like the
  // system's timers, runs on through sleep on Windows) it stands still while the computer
  // sleeps. A clock that cannot tell gives TickCount.
  virtual uint64_t AwakeTickCount() { return TickCount(); }
  // The same moment as a date-time in UTC, which a daylight-saving change leaves alone
  // while a change of the system's clock (or a sleep) moves it. The default, for a
  // platform that cannot tell, is the local time: deadlines then follow the local clock.
  virtual TDateTime UtcNow() { return Now(); }
  // A local time of day as the user's locale writes it, without seconds ("14:30",
  // "2:30 PM"). The default is the 24-hour "HH:MM".
  virtual std::string FormatTimeOfDay(TDateTime Local) { return FormatTimeOfDay24(Local); }
};

class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  // Nothing when the file is missing; throws EFileError when it exists but cannot be read.
  virtual std::optional<std::string> ReadFileBytes(const std::string& Path) = 0;
  // These two throw EFileError (see ui/Services.h for what each promises).
  virtual void ForceDirectories(const std::string& Path) = 0;
  virtual void WriteFileAtomically(const std::string& Path, const std::string& Bytes) = 0;
  // Adds the bytes at the end of the file (made when missing) and flushes them to the disk
  // before it returns; throws EFileError (see ui/Services.h).
  virtual void AppendFileBytes(const std::string& Path, const std::string& Bytes) = 0;
  // True when the file is gone afterwards: removed, or there was none.
  virtual bool DeleteFile(const std::string& Path) = 0;
};

// What the process was started with and where the user's files go.
class IEnvironment {
 public:
  virtual ~IEnvironment() = default;
  virtual std::string GetEnvironmentVariable(const std::string& Name) = 0;
  virtual std::string LocalAppDataFolder() = 0;
  // The per-user folder of the platform's settings convention (see ui/Services.h); "" on a
  // platform without one, as on Windows.
  virtual std::string UserConfigFolder() { return {}; }
  virtual std::string ExecutablePath() = 0;
  virtual std::vector<std::string> CommandLineArgs() = 0;
};

// The desktop's shell: the notification sound and the default browser.
class IShell {
 public:
  virtual ~IShell() = default;
  virtual void MessageBeep() = 0;
  virtual bool OpenURL(const std::string& Url) = 0;  // web addresses only
  // An existing plain document (IsPlainDocument) in the program the desktop opens its type
  // with; false when it is not one or nothing opened it. The default opens nothing.
  virtual bool OpenDocument(const std::string&) { return false; }
};

class IRegistryKey {
 public:
  virtual ~IRegistryKey() = default;
  virtual bool ValueExists(const std::string& Name) = 0;
  virtual std::optional<std::string> ReadString(const std::string& Name) = 0;
  // Throws ERegistryException.
  virtual void WriteString(const std::string& Name, const std::string& Value) = 0;
  virtual bool DeleteValue(const std::string& Name) = 0;
};

// The per-user registry (HKEY_CURRENT_USER on Windows).
class IRegistry {
 public:
  virtual ~IRegistry() = default;
  // nullptr when the key cannot be opened (or created, with CanCreate).
  virtual std::unique_ptr<IRegistryKey> OpenKey(const std::string& Path, bool Write,
                                                bool CanCreate) = 0;
};

}  // namespace ui
