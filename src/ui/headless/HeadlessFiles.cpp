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

std::string THeadlessFiles::MapPath(const std::string& path) const {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  // A drive-letter path ("C:/...") lands inside the session's private folder, so a
  // Windows default such as the executable's folder never touches the real disk.
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && !SandboxRoot.empty())
    p = SandboxRoot + "/" + std::string(1, p[0]) + (p.size() > 2 && p[2] != '/' ? "/" : "") + p.substr(2);
  return p;
}

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  const std::string reason = std::strerror(error);
  throw EFileError(what + " \"" + path + "\": " + reason, reason);
}

}  // namespace

std::optional<std::string> THeadlessFiles::ReadFileBytes(const std::string& path) {
  const std::string real = MapPath(path);
  if (ReadsFail && ::access(real.c_str(), F_OK) == 0) Fail("Cannot read", path, EACCES);
  return posix::ReadFileBytes(real);
}

void THeadlessFiles::ForceDirectories(const std::string& path) {
  posix::ForceDirectories(MapPath(path));
}

void THeadlessFiles::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  if (WritesFail) Fail("Cannot write", path, EACCES);
  posix::TWriteSteps steps;
  steps.NextId = [this] { return NextTempId++; };
  steps.BeforeWrite = [&] {
    if (DiskFull) Fail("Cannot write", path, ENOSPC);
  };
  steps.BeforeReplace = [this] { return !CrashBeforeReplace; };
  posix::WriteFileAtomically(MapPath(path), bytes, steps);
  if (CrashBeforeReplace) throw EFileError("Write of \"" + path + "\" interrupted before the replace");
}

void THeadlessFiles::AppendFileBytes(const std::string& path, const std::string& bytes) {
  if (AppendsFail) Fail("Cannot write", path, EACCES);
  // A full disk takes what room it has left and refuses the rest, as a real one does.
  const bool full = AppendRoom >= 0 && int64_t(bytes.size()) > AppendRoom;
  const size_t room = full ? size_t(AppendRoom) : bytes.size();
  posix::AppendFileBytes(MapPath(path), bytes.substr(0, room));
  if (AppendRoom >= 0) AppendRoom -= int64_t(room);
  if (full) Fail("Cannot write", path, ENOSPC);
}

bool THeadlessFiles::DeleteFile(const std::string& path) {
  const std::string real = MapPath(path);
  if (DeletesFail && ::access(real.c_str(), F_OK) == 0) return false;
  return posix::DeleteFile(real);
}

}  // namespace ui::headless
