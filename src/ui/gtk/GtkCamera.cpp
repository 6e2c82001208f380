// A camera in use: a video capture device (/dev/video*) that another process of the user
// holds open. Linux keeps no record of who uses a camera, so each reading walks the open
// files of the user's processes in /proc: a few milliseconds, done only when asked and at
// most every kRereadMs; with no video device at all nothing is walked.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "ui/gtk/GtkCallSources.h"

namespace ui::gtk {

namespace {

constexpr uint64_t kRereadMs = 3000;

class TDir {
 public:
  explicit TDir(const std::string& Path) : d_(opendir(Path.c_str())) {}
  ~TDir() {
    if (d_) closedir(d_);
  }
  TDir(const TDir&) = delete;
  TDir& operator=(const TDir&) = delete;
  DIR* get() const { return d_; }

 private:
  DIR* d_;
};

bool IsNumber(const char* S) {
  if (!*S) return false;
  for (; *S; ++S)
    if (*S < '0' || *S > '9') return false;
  return true;
}

bool AnyVideoDevice() {
  TDir dev("/dev");
  if (!dev.get()) return false;
  while (dirent* e = readdir(dev.get()))
    if (std::strncmp(e->d_name, "video", 5) == 0) return true;
  return false;
}

// Whether the process holds a /dev/video* open (its fd folder is readable only for the
// user's own processes, which is what counts).
bool HoldsVideoDevice(const std::string& Proc) {
  TDir fds(Proc + "/fd");
  if (!fds.get()) return false;
  char target[64];
  while (dirent* e = readdir(fds.get())) {
    if (e->d_name[0] == '.') continue;
    const std::string link = Proc + "/fd/" + e->d_name;
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = 0;
    if (std::strncmp(target, "/dev/video", 10) == 0) return true;
  }
  return false;
}

std::string CommandName(const std::string& Proc) {
  std::ifstream comm(Proc + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

}  // namespace

TActivity TCameraWatch::Camera() {
  const uint64_t now = SourceClockMs();
  if (read_ && now - readAt_ < kRereadMs) return last_;
  read_ = true;
  readAt_ = now;
  last_ = {};
  if (!AnyVideoDevice()) return last_;
  TDir procs("/proc");
  if (!procs.get()) {
    LogSourceFailure(logged_, std::string("/proc cannot be read (") + std::strerror(errno) +
                                  "): a camera in use is not seen");
    last_.Failed = true;
    return last_;
  }
  logged_ = false;
  const uid_t me = getuid();
  const pid_t self = getpid();
  while (dirent* e = readdir(procs.get())) {
    if (!IsNumber(e->d_name) || std::atoi(e->d_name) == self) continue;
    const std::string proc = std::string("/proc/") + e->d_name;
    struct stat st {};
    if (stat(proc.c_str(), &st) != 0 || st.st_uid != me) continue;
    if (HoldsVideoDevice(proc)) {
      last_ = {true, CommandName(proc), false};
      break;
    }
  }
  return last_;
}

}  // namespace ui::gtk
