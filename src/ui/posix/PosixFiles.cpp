// Files on POSIX calls. A temporary file (TempFileName) is locked (flock) for as long as its
// write runs, so that the clean-up of stale ones (left by a crash or a killed process) never
// removes the file of a write still in progress in another copy of the program.
#include "ui/posix/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "ui/Services.h"
#include "ui/TempFiles.h"

namespace ui::posix {

namespace {

[[noreturn]] void Fail(const std::string& What, const std::string& Path, int Error) {
  const std::string reason = std::strerror(Error);
  throw EFileError(What + " \"" + Path + "\": " + reason, reason);
}

// Closes a descriptor on every path out.
class TFd {
 public:
  explicit TFd(int Fd = -1) : fd_(Fd) {}
  ~TFd() { Reset(-1); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void Reset(int Fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = Fd;
  }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& Path) {
  const size_t cut = Path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : Path.substr(0, cut);
}

std::string NameOf(const std::string& Path) {
  const size_t cut = Path.find_last_of('/');
  return cut == std::string::npos ? Path : Path.substr(cut + 1);
}

bool IsFolder(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes what interrupted writes of name left in folder. A file whose write still runs
// holds its lock, and stays.
void RemoveStaleTempFiles(const std::string& Folder, const std::string& Name) {
  DIR* dir = ::opendir(Folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    if (!IsTempFileFor(e->d_name, Name)) continue;
    const std::string path = Folder + "/" + e->d_name;
    TFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) continue;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

void WriteAll(int Fd, const std::string& Bytes, const std::string& Path) {
  size_t done = 0;
  while (done < Bytes.size()) {
    const ssize_t n = ::write(Fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("Cannot write", Path, n < 0 ? errno : ENOSPC);
    done += size_t(n);
  }
}

uint32_t DefaultId() {
  static uint32_t counter = 0;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint32_t(now.tv_nsec) ^ (uint32_t(getpid()) << 16) ^ ++counter;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& Path) {
  // Not blocking on open: a pipe in the file's place is refused below, not waited on.
  TFd fd(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    // Only these mean "no such file"; a denial is a file that exists and cannot be read.
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    Fail("Cannot read", Path, errno);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) Fail("Cannot read", Path, errno);
  if (S_ISDIR(st.st_mode)) Fail("Cannot read", Path, EISDIR);
  if (!S_ISREG(st.st_mode)) Fail("Cannot read", Path, EINVAL);
  if (st.st_size > 0x7FFFFFFF) Fail("Cannot read", Path, EFBIG);
  std::string bytes;
  bytes.reserve(size_t(st.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("Cannot read", Path, errno);
    if (n == 0) break;
    bytes.append(chunk, size_t(n));
    if (bytes.size() > 0x7FFFFFFF) Fail("Cannot read", Path, EFBIG);  // it grew while read
  }
  return bytes;
}

void ForceDirectories(const std::string& Path) {
  std::string p = Path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) Fail("Cannot create the folder", Path, ENOENT);
  if (IsFolder(p)) return;
  const std::string parent = FolderOf(p);
  if (parent != p && !IsFolder(parent)) ForceDirectories(parent);
  // Per-user configuration folders are private (the XDG rule for folders it makes).
  if (::mkdir(p.c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(p)))
    Fail("Cannot create the folder", Path, errno);
}

void WriteFileAtomically(const std::string& Path, const std::string& Bytes, const TWriteSteps& Steps) {
  const std::string folder = FolderOf(Path);
  const std::string name = NameOf(Path);
  RemoveStaleTempFiles(folder, name);
  // A new file keeps to its owner; a replaced one keeps its mode.
  struct stat old {};
  const mode_t mode = ::stat(Path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
  TFd fd;
  std::string temp;
  for (int attempt = 0; !fd && attempt < 16; ++attempt) {
    const uint32_t id = Steps.NextId ? Steps.NextId() : DefaultId();
    // Beside the target, so that the rename is one step on one file system.
    temp = folder + "/" + TempFileName(name, id);
    TFd made(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!made) {
      if (errno == EEXIST) continue;
      Fail("Cannot write", Path, errno);
    }
    // Locked before anything is written; a clean-up that came between the create and the
    // lock has removed the name, and the write starts again under another one.
    struct stat mine {}, named {};
    if (::flock(made.get(), LOCK_EX) != 0 || ::fstat(made.get(), &mine) != 0 ||
        ::stat(temp.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
        mine.st_dev != named.st_dev)
      continue;
    fd.Reset(made.Release());
  }
  if (!fd) Fail("Cannot write", Path, EEXIST);
  try {
    if (Steps.BeforeWrite) Steps.BeforeWrite();
    if (::fchmod(fd.get(), mode) != 0) Fail("Cannot write", Path, errno);
    WriteAll(fd.get(), Bytes, Path);
    if (::fsync(fd.get()) != 0) Fail("Cannot write", Path, errno);
    if (Steps.BeforeReplace && !Steps.BeforeReplace()) return;  // the lock goes with fd
    if (::rename(temp.c_str(), Path.c_str()) != 0) Fail("Cannot replace", Path, errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // The lock goes with the descriptor, after the rename: a clean-up never finds the file
  // unlocked under its temporary name. The rename reaches the disk with the folder's entry.
  fd.Reset(-1);
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) ::fsync(dir.get());
}

void AppendFileBytes(const std::string& Path, const std::string& Bytes) {
  // O_APPEND puts every write at the end, whatever another writer did meanwhile; a new file
  // keeps to its owner like the settings file.
  TFd fd(::open(Path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
  if (!fd) Fail("Cannot write", Path, errno);
  WriteAll(fd.get(), Bytes, Path);
  if (::fsync(fd.get()) != 0) Fail("Cannot write", Path, errno);
}

bool DeleteFile(const std::string& Path) {
  return ::unlink(Path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

}  // namespace ui::posix
