// The backend's core: the message loop, deferred releases, the error report, the
// application's icon, the screen's monitors, and the runtime folder.
#include "ui/gtk/GtkBackend.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "ui/ExtCtrls.h"
#include "ui/gtk/GtkGuard.h"
#include "ui/gtk/GtkIcon.h"
#include "ui/gtk/GtkNotify.h"
#include "ui/gtk/GtkSleep.h"
#include "ui/gtk/GtkTimer.h"
#include "ui/gtk/GtkTray.h"
#include "ui/gtk/GtkWindow.h"

namespace ui::gtk {

namespace {
TGtkBackend* gBackend = nullptr;  // not owned: the toolkit's SetBackend owns it

int ScaleOfPrimary() {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return 1;
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  if (!m && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
  const int s = m ? gdk_monitor_get_scale_factor(m) : 1;
  return s > 0 ? s : 1;
}
}  // namespace

TGtkBackend& Gtk() { return *gBackend; }

TGtkBackend::TGtkBackend(std::vector<std::string> args) : args_(std::move(args)) {
  gBackend = this;
  // One scale for every window: GDK applies one on X11, and the program lays itself out
  // once for the density it reads at start.
  scale_ = ScaleOfPrimary();
  guard_ = std::make_unique<TGtkGuard>();
  notifier_ = std::make_unique<TGtkNotifier>();
  sleep_ = std::make_unique<TGtkSleepWatch>(*this);
}

TGtkBackend::~TGtkBackend() {
  if (releasesSource_) g_source_remove(releasesSource_);
  sleep_.reset();
  guard_.reset();
  notifier_.reset();
  if (appIcon_) g_object_unref(appIcon_);
  if (!runtimeFolder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(runtimeFolder_, ec);
  }
  if (gBackend == this) gBackend = nullptr;
}

std::unique_ptr<INativeWindow> TGtkBackend::CreateWindow(TForm& form) {
  return std::make_unique<TGtkWindow>(form);
}

std::unique_ptr<ITimerImpl> TGtkBackend::CreateTimer(TTimer& timer) {
  return std::make_unique<TGtkTimer>(timer);
}

std::unique_ptr<ITrayImpl> TGtkBackend::CreateTray(TTrayIcon& tray) {
  return std::make_unique<TGtkTray>(tray);
}

std::unique_ptr<ICanvasTarget> TGtkBackend::CreateMemoryTarget(uint8_t* bgrx, int width, int height) {
  return std::make_unique<TGtkMemoryTarget>(bgrx, width, height, text_);
}

void TGtkBackend::RemoveWindow(TGtkWindow* w) {
  windows_.erase(w);
  if (front_ == w) front_ = nullptr;
  if (guard_) guard_->WindowGone(w);
}

void TGtkBackend::RemoveTimer(TGtkTimer* t) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

void TGtkBackend::Resumed() {
  // A tick may make or destroy timers: each one of the snapshot still there ticks once.
  const std::vector<TGtkTimer*> snapshot = timers_;
  for (TGtkTimer* t : snapshot)
    if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->TickNow();
}

void TGtkBackend::RunMessageLoop() {
  if (quitPending_) return;
  inLoop_ = true;
  gtk_main();
  inLoop_ = false;
}

void TGtkBackend::QuitMessageLoop() {
  if (inLoop_) gtk_main_quit();
  else quitPending_ = true;  // asked before the loop runs: it will not start
}

gboolean TGtkBackend::ReleasesCallback(gpointer data) {
  auto* self = static_cast<TGtkBackend*>(data);
  self->releasesSource_ = 0;
  if (Application) Application->ProcessReleases();
  return G_SOURCE_REMOVE;
}

void TGtkBackend::PostReleases() {
  if (releasesSource_) return;
  releasesSource_ = g_idle_add_full(G_PRIORITY_DEFAULT, &TGtkBackend::ReleasesCallback, this, nullptr);
}

void TGtkBackend::SetApplicationTitle(const std::string& title) {
  // GLib takes the application's name once; later titles are the program's own.
  static bool named = false;
  if (!named) g_set_application_name(title.c_str());
  named = true;
  title_ = title;
}

void TGtkBackend::SetApplicationIcon(const TRgba16Image& icon) {
  GdkPixbuf* made = PixbufOf(icon);
  if (!made) return;
  gtk_window_set_default_icon(made);
  if (appIcon_) g_object_unref(appIcon_);
  appIcon_ = made;
  for (TGtkWindow* w : windows_) w->UseApplicationIcon();
}

void TGtkBackend::ReportError(const std::string& message) {
  GtkWindow* parent = nullptr;
  for (TGtkWindow* w : windows_)
    if (w->IsActive()) parent = w->Window();
  GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                          GTK_BUTTONS_OK, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(box), title_.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

std::vector<TMonitor> TGtkBackend::Monitors() {
  std::vector<TMonitor> list;
  GdkDisplay* d = gdk_display_get_default();
  const int n = d ? gdk_display_get_n_monitors(d) : 0;
  GdkMonitor* primary = d ? gdk_display_get_primary_monitor(d) : nullptr;
  for (int i = 0; i < n; ++i) {
    GdkMonitor* m = gdk_display_get_monitor(d, i);
    if (!m) continue;
    GdkRectangle g{}, wa{};
    gdk_monitor_get_geometry(m, &g);
    gdk_monitor_get_workarea(m, &wa);
    TMonitor mon;
    mon.BoundsRect = Bounds(g.x * scale_, g.y * scale_, g.width * scale_, g.height * scale_);
    mon.WorkareaRect = Bounds(wa.x * scale_, wa.y * scale_, wa.width * scale_, wa.height * scale_);
    // Without a primary output the first monitor stands in for it.
    mon.Primary = primary ? m == primary : i == 0;
    mon.PixelsPerInch = 96 * std::max(1, gdk_monitor_get_scale_factor(m));
    list.push_back(mon);
  }
  if (list.empty()) {
    TMonitor mon;
    mon.BoundsRect = mon.WorkareaRect = Bounds(0, 0, 1920, 1080);
    mon.Primary = true;
    mon.PixelsPerInch = 96 * scale_;
    list.push_back(mon);
  }
  return list;
}

std::string TGtkBackend::RuntimeFolder() {
  if (!runtimeFolder_.empty()) return runtimeFolder_;
  const char* base = g_getenv("XDG_RUNTIME_DIR");
  std::string folder = std::string(base && base[0] == '/' ? base : g_get_tmp_dir()) + "/lullwick-" +
                       std::to_string(getpid());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  runtimeFolder_ = folder;
  return runtimeFolder_;
}

}  // namespace ui::gtk
