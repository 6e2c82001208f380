// The small system services: the clock; the environment (variables, the XDG folders, the
// executable's path, the command line); the shell (the display's bell, web addresses).
#include <gtk/gtk.h>
#include <pwd.h>
#include <unistd.h>

#include <ctime>

#include "ui/Services.h"
#include "ui/gtk/GtkBackend.h"
#include "ui/gtk/GtkOwners.h"

namespace ui::gtk {

namespace {

// The wall clock now, in local time or in UTC, to the millisecond.
TDateTime WallClock(bool Utc) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm parts{};
  const time_t secs = ts.tv_sec;
  if (Utc)
    gmtime_r(&secs, &parts);
  else
    localtime_r(&secs, &parts);
  return EncodeDateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                        parts.tm_min, parts.tm_sec, int(ts.tv_nsec / 1000000));
}

class TGtkClock : public IClock {
 public:
  TDateTime Now() override { return WallClock(false); }
  // The deadlines' clock: a daylight-saving change moves local time only.
  TDateTime UtcNow() override { return WallClock(true); }
  uint64_t TickCount() override {
    // Counts on through suspend, as the Windows tick count does.
    return Milliseconds(CLOCK_BOOTTIME);
  }
  uint64_t AwakeTickCount() override {
    // Linux's monotonic clock stops while the machine is suspended (the boot clock does
    // not): the time awake, as the unbiased interrupt time is on Windows. A sleep is then a
    // gap between the wall clock and this count, as the gap rule needs.
    return Milliseconds(CLOCK_MONOTONIC);
  }

 private:
  static uint64_t Milliseconds(clockid_t Clock) {
    timespec ts{};
    clock_gettime(Clock, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
  }
};

std::string HomeFolder() {
  const char* home = g_getenv("HOME");
  if (home && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()))
    if (pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return {};
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is
// invalid and ignored, as the XDG rules say), else the folder below the home folder.
std::string XdgFolder(const char* Variable, const char* BelowHome, const gchar* GlibDefault) {
  const char* set = g_getenv(Variable);
  if (set && set[0] == '/') return set;
  const std::string home = HomeFolder();
  if (!home.empty()) return home + "/" + BelowHome;
  return GlibDefault ? GlibDefault : "";
}

class TGtkEnvironment : public IEnvironment {
 public:
  explicit TGtkEnvironment(std::vector<std::string> Args) : args_(std::move(Args)) {}
  std::string GetEnvironmentVariable(const std::string& Name) override {
    const char* v = g_getenv(Name.c_str());
    return v ? v : "";
  }
  std::string LocalAppDataFolder() override {
    return XdgFolder("XDG_DATA_HOME", ".local/share", g_get_user_data_dir());
  }
  std::string UserConfigFolder() override {
    return XdgFolder("XDG_CONFIG_HOME", ".config", g_get_user_config_dir());
  }
  std::string ExecutablePath() override {
    std::string buf(256, '\0');
    for (;;) {
      const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
      if (n < 0) return {};
      if (size_t(n) < buf.size()) return buf.substr(0, size_t(n));
      if (buf.size() >= 65536) return {};
      buf.resize(buf.size() * 2);
    }
  }
  std::vector<std::string> CommandLineArgs() override { return args_; }

 private:
  std::vector<std::string> args_;
};

class TGtkShell : public IShell {
 public:
  void MessageBeep() override {
    if (GdkDisplay* d = gdk_display_get_default()) gdk_display_beep(d);
  }
  bool OpenURL(const std::string& Url) override {
    // Only web addresses: any other string could name a program or a document to open.
    if (!IsWebAddress(Url)) return false;
    TGError error;
    return gtk_show_uri_on_window(nullptr, Url.c_str(), GDK_CURRENT_TIME, error.Out()) != FALSE;
  }
  bool OpenDocument(const std::string& Path) override {
    // A file: address made by GLib from the path (every byte that needs it escaped), opened
    // by the handler of the file's type; nothing of the path reaches a command line.
    if (!IsPlainDocument(Path) || !g_file_test(Path.c_str(), G_FILE_TEST_IS_REGULAR)) return false;
    TGError error;
    const TGChars uri{g_filename_to_uri(Path.c_str(), nullptr, error.Out())};
    if (!uri) return false;
    return gtk_show_uri_on_window(nullptr, uri.get(), GDK_CURRENT_TIME, error.Out()) != FALSE;
  }
};

}  // namespace

std::unique_ptr<IClock> NewClock() { return std::make_unique<TGtkClock>(); }
std::unique_ptr<IEnvironment> NewEnvironment(std::vector<std::string> Args) {
  return std::make_unique<TGtkEnvironment>(std::move(Args));
}
std::unique_ptr<IShell> NewShell() { return std::make_unique<TGtkShell>(); }

}  // namespace ui::gtk
