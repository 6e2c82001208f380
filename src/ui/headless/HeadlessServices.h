// The in-memory system services: a virtual clock, real files inside a private folder, an
// environment and shell the test sets and reads, and a registry in memory. Each part keeps
// its own state; the Session steers them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/BackendServices.h"

namespace ui::headless {

// ASCII lower case: environment and registry names compare without case, as on Windows.
std::string Lower(std::string S);

// Virtual time: ticks move only when the test advances them; the wall clock moves with
// them and also jumps on its own. Local time is UTC plus UtcOffset (one hour at first, as
// in Central Europe in January); changing the offset moves the local time only, as a
// daylight-saving change does.
class THeadlessClock : public IClock {
 public:
  THeadlessClock();  // 2026-01-05 09:00:00.000 local, tick 0
  TDateTime Now() override;
  uint64_t TickCount() override { return ElapsedMs; }
  TDateTime UtcNow() override { return Now() - UtcOffset; }

  TDateTime StartDate = 0;
  uint64_t ElapsedMs = 0;
  TDateTime WallOffset = 0;  // days added by jumps of the wall clock and offset changes
  TDateTime UtcOffset = 1.0 / 24;  // days
};

// Real files ('\' read as '/'); a drive-letter path lands inside the private folder.
class THeadlessFiles : public IFileSystem {
 public:
  THeadlessFiles();            // makes the private folder
  ~THeadlessFiles() override;  // and removes it with everything in it
  THeadlessFiles(const THeadlessFiles&) = delete;
  THeadlessFiles& operator=(const THeadlessFiles&) = delete;
  std::optional<std::string> ReadFileBytes(const std::string& Path) override;
  void ForceDirectories(const std::string& Path) override;
  void WriteFileAtomically(const std::string& Path, const std::string& Bytes) override;
  void AppendFileBytes(const std::string& Path, const std::string& Bytes) override;
  bool DeleteFile(const std::string& Path) override;

  std::string MapPath(const std::string& Path) const;  // a Windows-style path to a real one

  std::string SandboxRoot;  // the private folder; "" if it could not be made
  bool ReadsFail = false, WritesFail = false, CrashBeforeReplace = false, DeletesFail = false;
  bool DiskFull = false;  // a write fails once its temporary file is made
  uint32_t NextTempId = 0;  // names the next temporary file
  // Appends: refused before a byte is written (a read-only file), or the disk holds only
  // this many more bytes of appends (< 0: no limit), the rest failing as a full disk.
  bool AppendsFail = false;
  int64_t AppendRoom = -1;
};

class THeadlessEnvironment : public IEnvironment {
 public:
  explicit THeadlessEnvironment(const std::string& LocalAppData);
  std::string GetEnvironmentVariable(const std::string& Name) override;
  std::string LocalAppDataFolder() override { return AppDataFolder; }
  std::string UserConfigFolder() override { return ConfigFolder; }
  std::string ExecutablePath() override { return ExePath; }
  std::vector<std::string> CommandLineArgs() override { return Args; }

  std::map<std::string, std::string> Env;  // names as set; looked up without case
  std::string AppDataFolder;
  std::string ConfigFolder;  // "" as on Windows
  std::string ExePath = "C:\\Program Files\\Example\\Example.exe";
  std::vector<std::string> Args;
};

class THeadlessShell : public IShell {
 public:
  void MessageBeep() override { ++Beeps; }
  bool OpenURL(const std::string& Url) override;
  bool OpenDocument(const std::string& Path) override;

  int Beeps = 0;
  std::vector<std::string> Urls;
  bool UrlFails = false;
  std::vector<std::string> Documents;  // opened, as given
  THeadlessFiles* Files = nullptr;     // not owned: where documents are looked for
};

struct TRegValue {
  std::string Name;  // as first written
  std::string Data;
};
struct TRegKey {
  std::string Path;                         // as first created
  std::map<std::string, TRegValue> Values;  // by lower-case name
};

class THeadlessRegistry : public IRegistry {
 public:
  THeadlessRegistry();  // the per-user Run key, empty
  std::unique_ptr<IRegistryKey> OpenKey(const std::string& Path, bool Write, bool CanCreate) override;

  std::map<std::string, TRegKey> Keys;  // by lower-case path without outer '\'
  bool WritesFail = false, DeletesFail = false, OpenFails = false;
};

}  // namespace ui::headless
