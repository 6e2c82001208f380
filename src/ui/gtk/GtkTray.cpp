// The status-notifier item and its menu. Menu items are plain fields in the toolkit, set
// by the program without notice; the program sets them together with the hint, so the
// exported menu is synced right after every hint change (once the handler has returned).
#include "ui/gtk/GtkTray.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <libayatana-appindicator/app-indicator.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "ui/ExtCtrls.h"
#include "ui/Menus.h"
#include "ui/gtk/GtkWindowSystem.h"
#include "ui/gtk/GtkIcon.h"
#include "ui/gtk/GtkNotify.h"
#include "ui/gtk/GtkGuard.h"

namespace ui::gtk {

// What the bus filter tells the main thread. The filter runs on GDBus's thread and may still
// run after its removal, so it and every callback it queues hold a share of this.
struct TTitleReads {
  std::atomic<bool> read{false};
  TGtkTray* tray = nullptr;  // not owned; main thread only; cleared when the tray goes
};

namespace {
bool WatcherRuns() {
  const TGObject<GDBusConnection> bus{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)};
  if (!bus) return false;
  const TGVariant reply{g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", "org.kde.StatusNotifierWatcher"), G_VARIANT_TYPE("(b)"),
      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr)};
  gboolean owned = FALSE;
  if (reply) g_variant_get(reply.get(), "(b)", &owned);
  return owned != FALSE;
}

using TReadsShare = std::shared_ptr<TTitleReads>;

// A read of the item's title: a Get of it or a GetAll of the item's interface, on the
// indicator's object.
bool ReadsTitle(GDBusMessage* M) {
  if (g_dbus_message_get_message_type(M) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return false;
  const char* iface = g_dbus_message_get_interface(M);
  const char* member = g_dbus_message_get_member(M);
  const char* path = g_dbus_message_get_path(M);
  if (!iface || !member || !path || std::strcmp(iface, "org.freedesktop.DBus.Properties") != 0 ||
      std::strncmp(path, "/org/ayatana/NotificationItem/", 30) != 0)
    return false;
  GVariant* body = g_dbus_message_get_body(M);
  const char* of = nullptr;
  const char* name = nullptr;
  if (std::strcmp(member, "GetAll") == 0 && body && g_variant_is_of_type(body, G_VARIANT_TYPE("(s)")))
    g_variant_get(body, "(&s)", &of);
  else if (std::strcmp(member, "Get") == 0 && body && g_variant_is_of_type(body, G_VARIANT_TYPE("(ss)")))
    g_variant_get(body, "(&s&s)", &of, &name);
  else
    return false;
  return of && std::strcmp(of, "org.kde.StatusNotifierItem") == 0 && (!name || std::strcmp(name, "Title") == 0);
}

gboolean TitleRead(gpointer Data) {
  // Runs before the indicator answers the read (a higher priority on the same context), so
  // the answer holds the time as it is now.
  if (TGtkTray* tray = (*static_cast<TReadsShare*>(Data))->tray) tray->Icon().HandleMouseMove();
  return G_SOURCE_REMOVE;
}

// Runs on GDBus's own thread, where the toolkit's guard (which reports on the main thread)
// may not run; it does nothing that throws but run out of memory, and passes every
// message on.
GDBusMessage* Filter(GDBusConnection*, GDBusMessage* M, gboolean Incoming, gpointer Data) {
  if (Incoming && ReadsTitle(M)) {
    const TReadsShare& reads = *static_cast<TReadsShare*>(Data);
    reads->read = true;
    g_main_context_invoke_full(nullptr, G_PRIORITY_HIGH, Guarded<&TitleRead>, new TReadsShare(reads),
                               [](gpointer P) { delete static_cast<TReadsShare*>(P); });
  }
  return M;
}

}  // namespace

TGtkTray::TGtkTray(TTrayIcon& Tray) : tray_(Tray) {
  hint_ = Tray.Hint();
  hostPresent_ = WatcherRuns();
  if (Tray.HasIcon()) SetIcon(Tray.IconImage());
}

TGtkTray::~TGtkTray() {
  if (watch_) g_bus_unwatch_name(watch_);
  if (reads_) reads_->tray = nullptr;
  if (filter_) g_dbus_connection_remove_filter(bus_.get(), filter_);
  if (syncSource_) g_source_remove(syncSource_);
  if (indicator_.get()) {
    g_signal_handlers_disconnect_by_data(indicator_.get(), this);
    app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_PASSIVE);
    indicator_.reset();
  }
  if (menu_.get()) {
    for (TEntry& e : entries_) g_signal_handlers_disconnect_by_data(e.Widget, this);
    gtk_widget_destroy(menu_.get());
    menu_.reset();
  }
  if (!iconFile_.empty()) unlink(iconFile_.c_str());
}

bool TGtkTray::HintReadAnyTime() const { return hostPresent_ && reads_ && reads_->read; }

void TGtkTray::WatchReads() {
  bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));  // the indicator's own connection
  if (!bus_) return;
  reads_ = std::make_shared<TTitleReads>();
  reads_->tray = this;
  filter_ = g_dbus_connection_add_filter(bus_.get(), Filter, new TReadsShare(reads_),
                                         [](gpointer P) { delete static_cast<TReadsShare*>(P); });
}

void TGtkTray::Create() {
  WatchReads();
  menu_.reset(gtk_menu_new());
  g_object_ref_sink(menu_.get());
  SyncMenu();
  const std::string id = Gtk().DesktopName();
  indicator_.reset(app_indicator_new_with_path(id.c_str(), iconName_.empty() ? id.c_str() : iconName_.c_str(),
                                               APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                               Gtk().RuntimeFolder().c_str()));
  g_signal_connect(indicator_.get(), APP_INDICATOR_SIGNAL_CONNECTION_CHANGED, G_CALLBACK(Guarded<&TGtkTray::ConnectionChanged>), this);
  app_indicator_set_title(indicator_.get(), hint_.c_str());
  app_indicator_set_menu(indicator_.get(), GTK_MENU(menu_.get()));
  if (!entries_.empty() && !entries_[0].Separator)
    app_indicator_set_secondary_activate_target(indicator_.get(), entries_[0].Widget);
}

void TGtkTray::SetIcon(const TRgba16Image& Icon) {
  // Hosts cache icons by name: every new picture gets a new one.
  const std::string name = Gtk().DesktopName() + "-tray-" + std::to_string(getpid()) + "-" + std::to_string(++iconSerial_);
  const std::string file = Gtk().RuntimeFolder() + "/" + name + ".png";
  if (!SavePng(Icon, file)) return;
  const std::string old = iconFile_;
  iconName_ = name;
  iconFile_ = file;
  if (indicator_.get()) app_indicator_set_icon_full(indicator_.get(), iconName_.c_str(), hint_.c_str());
  if (!old.empty()) unlink(old.c_str());
}

void TGtkTray::SetHint(const std::string& Text) {
  hint_ = Text;
  if (indicator_.get()) app_indicator_set_title(indicator_.get(), hint_.c_str());
  ScheduleSync();
}

bool TGtkTray::MayCreate() const {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* d = gdk_display_get_default();
  if (d && GDK_IS_X11_DISPLAY(d)) return true;
#endif
  return hostPresent_;
}

void TGtkTray::WatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer Data) {
  auto* self = static_cast<TGtkTray*>(Data);
  g_bus_unwatch_name(self->watch_);
  self->watch_ = 0;
  self->hostPresent_ = true;
  if (!self->visible_ || self->indicator_) return;
  self->Create();
  app_indicator_set_status(self->indicator_.get(), APP_INDICATOR_STATUS_ACTIVE);
}

void TGtkTray::SetVisible(bool Visible) {
  visible_ = Visible;
  if (Visible && !indicator_ && !MayCreate()) {
    if (!watch_)
      watch_ = g_bus_watch_name(G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_WATCHER_FLAGS_NONE,
                                Guarded<&TGtkTray::WatcherAppeared>, nullptr, this, nullptr);
    return;
  }
  if (Visible && !indicator_) Create();
  if (indicator_.get())
    app_indicator_set_status(indicator_.get(), Visible ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
}

void TGtkTray::ShowBalloon(const std::string& Title, const std::string& Text, uint32_t TimeoutMs) {
  if (!visible_) return;
  Gtk().Notifier().Notify(Title, Text, TimeoutMs, iconFile_);
}

void TGtkTray::ScheduleSync() {
  if (syncSource_ || !menu_) return;
  syncSource_ = g_idle_add_full(G_PRIORITY_DEFAULT, Guarded<&TGtkTray::SyncCallback>, this, nullptr);
}

gboolean TGtkTray::SyncCallback(gpointer Data) {
  auto* self = static_cast<TGtkTray*>(Data);
  self->syncSource_ = 0;
  self->SyncMenu();
  return G_SOURCE_REMOVE;
}

void TGtkTray::SyncMenu() {
  const std::vector<TMenuItem*> items = tray_.PopUpMenu ? tray_.PopUpMenu->Items() : std::vector<TMenuItem*>{};
  bool same = items.size() == entries_.size();
  for (size_t i = 0; same && i < items.size(); ++i)
    same = items[i]->IsSeparator() == entries_[i].Separator &&
           items[i]->Checkable == entries_[i].Checkable;
  if (!same) {
    for (TEntry& e : entries_) {
      g_signal_handlers_disconnect_by_data(e.Widget, this);
      gtk_widget_destroy(e.Widget);
    }
    entries_.clear();
    for (TMenuItem* item : items) {
      TEntry e;
      e.Separator = item->IsSeparator();
      e.Checkable = item->Checkable && !e.Separator;
      e.Widget = e.Separator   ? gtk_separator_menu_item_new()
                 : e.Checkable ? gtk_check_menu_item_new_with_label(item->Caption.c_str())
                               : gtk_menu_item_new_with_label(item->Caption.c_str());
      e.Caption = item->Caption;
      e.Enabled = true;
      gtk_menu_shell_append(GTK_MENU_SHELL(menu_.get()), e.Widget);
      if (!e.Separator) g_signal_connect(e.Widget, "activate", G_CALLBACK(Guarded<&TGtkTray::ItemActivated>), this);
      gtk_widget_show(e.Widget);
      entries_.push_back(e);
    }
  }
  for (size_t i = 0; i < items.size(); ++i) {
    TEntry& e = entries_[i];
    if (e.Separator) continue;
    if (e.Caption != items[i]->Caption) {
      e.Caption = items[i]->Caption;
      gtk_menu_item_set_label(GTK_MENU_ITEM(e.Widget), e.Caption.c_str());
    }
    if (e.Enabled != items[i]->Enabled) {
      e.Enabled = items[i]->Enabled;
      gtk_widget_set_sensitive(e.Widget, e.Enabled);
    }
    if (e.Checkable && e.Checked != items[i]->Checked) {
      e.Checked = items[i]->Checked;
      // Setting the state activates the item: the program's own change is no click.
      g_signal_handlers_block_by_func(e.Widget, reinterpret_cast<gpointer>(Guarded<&TGtkTray::ItemActivated>), this);
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(e.Widget), e.Checked);
      g_signal_handlers_unblock_by_func(e.Widget, reinterpret_cast<gpointer>(Guarded<&TGtkTray::ItemActivated>), this);
    }
  }
}

void TGtkTray::ItemActivated(GtkMenuItem* Widget, gpointer Data) {
  auto* self = static_cast<TGtkTray*>(Data);
  if (!self->tray_.PopUpMenu) return;
  const std::vector<TMenuItem*> items = self->tray_.PopUpMenu->Items();
  for (size_t i = 0; i < self->entries_.size() && i < items.size(); ++i) {
    if (self->entries_[i].Widget != GTK_WIDGET(Widget)) continue;
    items[i]->HandleClick();  // nothing when disabled; guarded
    return;
  }
}

void TGtkTray::ConnectionChanged(AppIndicator*, gboolean Connected, gpointer Data) {
  auto* self = static_cast<TGtkTray*>(Data);
  const bool was = self->hostPresent_;
  self->hostPresent_ = Connected != FALSE;
  // A host that has just come reads the title now, and any time after: the program is
  // told at once rather than at its next look at the clock.
  if (self->hostPresent_ && !was && self->visible_) self->tray_.HandleMouseMove();
}

}  // namespace ui::gtk
