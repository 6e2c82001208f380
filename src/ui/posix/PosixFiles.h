// Files on POSIX calls, for every backend on a POSIX system (GTK, and the headless one,
// which wraps them with its sandbox and failure switches): whole-file reads, folder
// creation, the atomic replacement of a file's content, appends flushed to the disk and file
// removal. Failures throw
// EFileError with the system's reason.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ui::posix {

// nullopt when there is no such file; a file that exists and cannot be read throws.
std::optional<std::string> ReadFileBytes(const std::string& Path);
// Makes the folder and its missing parents (private to the user: mode 0700).
void ForceDirectories(const std::string& Path);

// Points in an atomic write where a caller may step in (a test's failure switches).
struct TWriteSteps {
  // Names each temporary file (TempFileName); the default mixes the clock, the process and
  // a counter, so that two copies of a program never pick the same name.
  std::function<uint32_t()> NextId;
  // After the temporary file is made and locked, before anything is written to it.
  std::function<void()> BeforeWrite;
  // After the content is on the disk under the temporary name, before the rename; false
  // stops the write there as a crash would: the temporary file stays, Path is untouched.
  std::function<bool()> BeforeReplace;
};

// Replaces Path's content in one step: a temporary file beside it (TempFileName), locked
// while it is written (so that another copy's clean-up leaves it be), flushed, renamed
// over Path, the folder flushed. A new file is private (0600); a replaced one keeps its
// mode. The temporary files interrupted writes left are removed first. On any failure the
// temporary file is removed and Path is as it was.
void WriteFileAtomically(const std::string& Path, const std::string& Bytes,
                         const TWriteSteps& Steps = {});
// Adds Bytes at the end of Path (made when missing, private: 0600) and flushes them to the
// disk before returning. Every write lands at the end, whatever another writer did.
void AppendFileBytes(const std::string& Path, const std::string& Bytes);
// True when the file is gone (or never was).
bool DeleteFile(const std::string& Path);

}  // namespace ui::posix
