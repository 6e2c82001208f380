// The small system services: clock, the display's bell, web addresses, environment, the
// XDG folders, the executable's path, whole-file reads, folders and the atomic replace.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "ui/gtk/GtkBackend.h"
#include "ui/gtk/GtkGuard.h"

namespace ui::gtk {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw EFileError(what + " \"" + path + "\": " + std::strerror(error));
}

std::string HomeFolder() {
  const char* home = g_getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "";
  return {};
}

std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("Cannot write", path, n < 0 ? errno : ENOSPC);
    done += size_t(n);
  }
}

}  // namespace

TDateTime TGtkBackend::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, int(ts.tv_nsec / 1000000));
}

uint64_t TGtkBackend::TickCount() {
  // Counts on through suspend, as the Windows tick count does.
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

void TGtkBackend::MessageBeep() {
  if (GdkDisplay* d = gdk_display_get_default()) gdk_display_beep(d);
}

bool TGtkBackend::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) return false;
  GError* error = nullptr;
  const gboolean ok = gtk_show_uri_on_window(nullptr, url.c_str(), GDK_CURRENT_TIME, &error);
  if (error) g_error_free(error);
  return ok != FALSE;
}

std::string TGtkBackend::GetEnvironmentVariable(const std::string& name) {
  const char* v = g_getenv(name.c_str());
  return v ? v : "";
}

std::string TGtkBackend::LocalAppDataFolder() {
  const char* data = g_getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.local/share";
}

std::string TGtkBackend::UserConfigFolder() {
  // The XDG rule: a relative XDG_CONFIG_HOME is invalid and ignored.
  const char* config = g_getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return config;
  const std::string home = HomeFolder();
  return home.empty() ? "/tmp" : home + "/.config";
}

std::string TGtkBackend::ExecutablePath() {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    if (size_t(n) < buf.size()) return buf.substr(0, size_t(n));
    if (buf.size() >= 65536) return {};
    buf.resize(buf.size() * 2);
  }
}

std::optional<std::string> TGtkBackend::ReadFileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(chunk, size_t(n));
    if (bytes.size() > 0x7FFFFFFF) {
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

void TGtkBackend::ForceDirectories(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty() || IsFolder(p)) return;
  const std::string parent = FolderOf(p);
  if (parent != p && !IsFolder(parent)) ForceDirectories(parent);
  // Per-user configuration folders are private (the XDG rule for folders it makes).
  if (::mkdir(p.c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(p)))
    Fail("Cannot create the folder", path, errno);
}

void TGtkBackend::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string folder = FolderOf(path);
  const size_t cut = path.find_last_of('/');
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  // In the same folder, so that the rename is one step on one file system.
  std::string temp = folder + "/." + name + ".lw-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) Fail("Cannot create a temporary file for", path, errno);
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
  try {
    if (::fchmod(fd, mode) != 0) Fail("Cannot write", path, errno);
    WriteAll(fd, bytes, path);
    if (::fsync(fd) != 0) Fail("Cannot write", path, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    Fail("Cannot write", path, e);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    Fail("Cannot replace", path, e);
  }
  // The rename reaches the disk with the folder's entry.
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool TGtkBackend::DeleteFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

THookHandle TGtkBackend::SetKeyboardHook(TKeyboardHookProc proc) { return guard_->Install(proc); }

intptr_t TGtkBackend::CallNextKeyboardHook(THookHandle, int, uintptr_t, intptr_t) {
  return 0;  // the end of the chain: the event goes on to the window
}

bool TGtkBackend::UnhookKeyboardHook(THookHandle hook) { return guard_->Remove(hook); }

int16_t TGtkBackend::GetAsyncKeyState(int virtualKey) {
  constexpr int kVK_LCONTROL = 0xA2, kVK_RCONTROL = 0xA3;
  if (virtualKey == kVK_CONTROL || virtualKey == kVK_LCONTROL || virtualKey == kVK_RCONTROL)
    return guard_->CtrlDown() ? int16_t(0x8000) : int16_t(0);
  return 0;
}

}  // namespace ui::gtk
