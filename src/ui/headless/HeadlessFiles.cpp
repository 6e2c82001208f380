// Real files for the in-memory toolkit: the POSIX ones the GTK backend ships
// (ui/posix/PosixFiles.h), inside the session's private folder where a path names a drive,
// with the failure switches a test can turn on.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ui/Services.h"
#include "ui/headless/HeadlessServices.h"
#include "ui/posix/PosixFiles.h"

namespace ui::headless {

THeadlessFiles::THeadlessFiles() {
  // A private folder stands in for the user's profile, so sessions never share files.
  std::error_code ec;
  const auto base = std::filesystem::temp_directory_path(ec);
  std::string templ = (ec ? std::string("/tmp") : base.string()) + "/ui-headless-XXXXXX";
  if (char* made = mkdtemp(templ.data())) SandboxRoot = made;
}

THeadlessFiles::~THeadlessFiles() {
  if (SandboxRoot.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(SandboxRoot, ec);
}

std::string THeadlessFiles::MapPath(const std::string& Path) const {
  std::string p = Path;
  std::replace(p.begin(), p.end(), '\\', '/');
  // A drive-letter path ("C:/...") lands inside the session's private folder, so a
  // Windows default such as the executable's folder never touches the real disk.
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && !SandboxRoot.empty())
    p = SandboxRoot + "/" + std::string(1, p[0]) + (p.size() > 2 && p[2] != '/' ? "/" : "") + p.substr(2);
  return p;
}

namespace {

[[noreturn]] void Fail(const std::string& What, const std::string& Path, int Error) {
  const std::string reason = std::strerror(Error);
  throw EFileError(What + " \"" + Path + "\": " + reason, reason);
}

}  // namespace

std::optional<std::string> THeadlessFiles::ReadFileBytes(const std::string& Path) {
  const std::string real = MapPath(Path);
  if (ReadsFail && ::access(real.c_str(), F_OK) == 0) Fail("Cannot read", Path, EACCES);
  return posix::ReadFileBytes(real);
}

void THeadlessFiles::ForceDirectories(const std::string& Path) {
  posix::ForceDirectories(MapPath(Path));
}

void THeadlessFiles::WriteFileAtomically(const std::string& Path, const std::string& Bytes) {
  if (WritesFail) Fail("Cannot write", Path, EACCES);
  posix::TWriteSteps steps;
  steps.NextId = [this] { return NextTempId++; };
  steps.BeforeWrite = [&] {
    if (DiskFull) Fail("Cannot write", Path, ENOSPC);
  };
  steps.BeforeReplace = [this] { return !CrashBeforeReplace; };
  posix::WriteFileAtomically(MapPath(Path), Bytes, steps);
  if (CrashBeforeReplace) throw EFileError("Write of \"" + Path + "\" interrupted before the replace");
}

void THeadlessFiles::AppendFileBytes(const std::string& Path, const std::string& Bytes) {
  if (AppendsFail) Fail("Cannot write", Path, EACCES);
  // A full disk takes what room it has left and refuses the rest, as a real one does.
  const bool full = AppendRoom >= 0 && int64_t(Bytes.size()) > AppendRoom;
  const size_t room = full ? size_t(AppendRoom) : Bytes.size();
  posix::AppendFileBytes(MapPath(Path), Bytes.substr(0, room));
  if (AppendRoom >= 0) AppendRoom -= int64_t(room);
  if (full) Fail("Cannot write", Path, ENOSPC);
}

bool THeadlessFiles::DeleteFile(const std::string& Path) {
  const std::string real = MapPath(Path);
  if (DeletesFail && ::access(real.c_str(), F_OK) == 0) return false;
  return posix::DeleteFile(real);
}

}  // namespace ui::headless
