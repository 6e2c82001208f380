// Real files for the in-memory toolkit, inside the session's private folder where a path
// names a drive, with the failure switches a test can turn on.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ui/Services.h"
#include "ui/headless/HeadlessServices.h"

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

// "<name>.<8 hex digits>.tmp": the temporary files WriteFileAtomically makes for <name>.
bool IsTempNameFor(const std::string& entry, const std::string& name) {
  constexpr size_t kHex = 8;
  if (entry.size() != name.size() + 1 + kHex + 4) return false;
  if (entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.') return false;
  if (entry.compare(entry.size() - 4, 4, ".tmp") != 0) return false;
  for (size_t i = name.size() + 1; i < name.size() + 1 + kHex; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("Unable to write to", path, n < 0 ? errno : EIO);
    done += size_t(n);
  }
}

}  // namespace

std::optional<std::string> THeadlessFiles::ReadFileBytes(const std::string& path) {
  const std::string real = MapPath(path);
  std::error_code ec;
  const auto status = std::filesystem::status(real, ec);
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (ReadsFail) Fail("Unable to read", path, EACCES);
  if (ec) Fail("Unable to read", path, ec.value());
  if (status.type() == std::filesystem::file_type::directory) Fail("Unable to read", path, EISDIR);
  const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("Unable to read", path, errno);
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      Fail("Unable to read", path, error);
    }
    if (n == 0) break;
    bytes.append(buf, size_t(n));
  }
  ::close(fd);
  return bytes;
}

void THeadlessFiles::ForceDirectories(const std::string& path) {
  const std::string real = MapPath(path);
  if (real.empty()) throw EFileError("Unable to create directory \"\"");
  std::error_code ec;
  std::filesystem::create_directories(real, ec);
  if (ec || !std::filesystem::is_directory(real, ec))
    Fail("Unable to create directory", path, ec ? ec.value() : ENOTDIR);
}

void THeadlessFiles::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  if (WritesFail) Fail("Unable to create file", path, EACCES);
  const std::filesystem::path real = MapPath(path);
  const std::filesystem::path folder = real.has_parent_path() ? real.parent_path() : ".";
  const std::string name = real.filename().string();
  // Leftovers of interrupted writes of this file; one process only here, so none is in use.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (IsTempNameFor(entry.path().filename().string(), name) && entry.is_regular_file(ignored))
      std::filesystem::remove(entry.path(), ignored);
  }
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", NextTempId++);
    temp = (folder / (name + "." + hex + ".tmp")).string();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fail("Unable to create file", path, errno);
  try {
    WriteAll(fd, bytes, path);
    if (::fsync(fd) != 0) Fail("Unable to flush", path, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("Unable to write to", path, error);
  }
  if (CrashBeforeReplace) throw EFileError("Write of \"" + path + "\" interrupted before the replace");
  if (::rename(temp.c_str(), real.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("Unable to replace", path, error);
  }
  // The rename itself reaches the disk with the folder's entry.
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

void THeadlessFiles::AppendFileBytes(const std::string& path, const std::string& bytes) {
  if (AppendsFail) Fail("Unable to open", path, EACCES);
  const std::string real = MapPath(path);
  const int fd = ::open(real.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail("Unable to open", path, errno);
  // A full disk takes what room it has left and refuses the rest, as a real one does.
  const bool full = AppendRoom >= 0 && int64_t(bytes.size()) > AppendRoom;
  const size_t room = full ? size_t(AppendRoom) : bytes.size();
  try {
    WriteAll(fd, bytes.substr(0, room), path);
    if (AppendRoom >= 0) AppendRoom -= int64_t(room);
    if (full) Fail("Unable to write to", path, ENOSPC);
    if (::fsync(fd) != 0) Fail("Unable to flush", path, errno);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

bool THeadlessFiles::DeleteFile(const std::string& path) {
  const std::string real = MapPath(path);
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(real, ec))) return true;
  if (DeletesFail) return false;
  return std::filesystem::remove(real, ec) && !ec;
}

}  // namespace ui::headless
