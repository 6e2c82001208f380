// Real files for the in-memory toolkit, inside the session's private folder where a path
// names a drive, with the failure switches a test can turn on.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::optional<std::string> THeadlessFiles::ReadFileBytes(const std::string& path) {
  const std::string real = MapPath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  std::ifstream in(real, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

void THeadlessFiles::ForceDirectories(const std::string& path) {
  const std::string real = MapPath(path);
  if (real.empty()) throw EFileError("Unable to create directory \"\"");
  std::error_code ec;
  std::filesystem::create_directories(real, ec);
  if (ec || !std::filesystem::is_directory(real, ec))
    throw EFileError("Unable to create directory \"" + path + "\"");
}

namespace {
void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EFileError("Unable to write to \"" + path + "\": " + std::strerror(errno));
    done += size_t(n);
  }
}
}  // namespace

void THeadlessFiles::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  if (WritesFail) throw EFileError("Unable to create file \"" + path + "\"");
  const std::string real = MapPath(path);
  const std::string temp = real + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw EFileError("Unable to create file \"" + path + "\": " + std::strerror(errno));
  try {
    WriteAll(fd, bytes, path);
    if (::fsync(fd) != 0) throw EFileError("Unable to flush \"" + path + "\": " + std::strerror(errno));
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    throw EFileError("Unable to write to \"" + path + "\"");
  }
  if (CrashBeforeReplace) throw EFileError("Write of \"" + path + "\" interrupted before the replace");
  if (::rename(temp.c_str(), real.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    throw EFileError("Unable to replace \"" + path + "\": " + why);
  }
  // The rename itself reaches the disk with the folder's entry.
  const std::string folder = std::filesystem::path(real).parent_path().string();
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace ui::headless
