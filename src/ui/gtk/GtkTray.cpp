// The status-notifier item and its menu. Menu items are plain fields in the toolkit, set
// by the program without notice; the program sets them together with the hint, so the
// exported menu is synced right after every hint change (once the handler has returned).
#include "ui/gtk/GtkTray.h"

#include <libayatana-appindicator/app-indicator.h>
#include <unistd.h>

#include "ui/ExtCtrls.h"
#include "ui/Menus.h"
#include "ui/gtk/GtkWindowSystem.h"
#include "ui/gtk/GtkIcon.h"
#include "ui/gtk/GtkNotify.h"

namespace ui::gtk {

namespace {
bool WatcherRuns() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", "org.kde.StatusNotifierWatcher"), G_VARIANT_TYPE("(b)"),
      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  gboolean owned = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  g_object_unref(bus);
  return owned != FALSE;
}
}  // namespace

TGtkTray::TGtkTray(TTrayIcon& tray) : tray_(tray) {
  hint_ = tray.Hint();
  hostPresent_ = WatcherRuns();
  if (tray.HasIcon()) SetIcon(tray.IconImage());
}

TGtkTray::~TGtkTray() {
  if (syncSource_) g_source_remove(syncSource_);
  if (indicator_) {
    g_signal_handlers_disconnect_by_data(indicator_, this);
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
  }
  if (menu_) {
    for (TEntry& e : entries_) g_signal_handlers_disconnect_by_data(e.Widget, this);
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }
  if (!iconFile_.empty()) unlink(iconFile_.c_str());
}

void TGtkTray::Create() {
  menu_ = gtk_menu_new();
  g_object_ref_sink(menu_);
  SyncMenu();
  const std::string id = Gtk().DesktopName();
  indicator_ = app_indicator_new_with_path(id.c_str(), iconName_.empty() ? id.c_str() : iconName_.c_str(),
                                           APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                           Gtk().RuntimeFolder().c_str());
  g_signal_connect(indicator_, APP_INDICATOR_SIGNAL_CONNECTION_CHANGED, G_CALLBACK(ConnectionChanged), this);
  app_indicator_set_title(indicator_, hint_.c_str());
  app_indicator_set_menu(indicator_, GTK_MENU(menu_));
  if (!entries_.empty() && !entries_[0].Separator)
    app_indicator_set_secondary_activate_target(indicator_, entries_[0].Widget);
}

void TGtkTray::SetIcon(const TRgba16Image& icon) {
  // Hosts cache icons by name: every new picture gets a new one.
  const std::string name = Gtk().DesktopName() + "-tray-" + std::to_string(getpid()) + "-" + std::to_string(++iconSerial_);
  const std::string file = Gtk().RuntimeFolder() + "/" + name + ".png";
  if (!SavePng(icon, file)) return;
  const std::string old = iconFile_;
  iconName_ = name;
  iconFile_ = file;
  if (indicator_) app_indicator_set_icon_full(indicator_, iconName_.c_str(), hint_.c_str());
  if (!old.empty()) unlink(old.c_str());
}

void TGtkTray::SetHint(const std::string& text) {
  hint_ = text;
  if (indicator_) app_indicator_set_title(indicator_, hint_.c_str());
  ScheduleSync();
}

void TGtkTray::SetVisible(bool visible) {
  visible_ = visible;
  if (visible && !indicator_) Create();
  if (indicator_)
    app_indicator_set_status(indicator_, visible ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
}

void TGtkTray::ShowBalloon(const std::string& title, const std::string& text, uint32_t timeoutMs) {
  if (!visible_) return;
  Gtk().Notifier().Notify(title, text, timeoutMs, iconFile_);
}

void TGtkTray::ScheduleSync() {
  if (syncSource_ || !menu_) return;
  syncSource_ = g_idle_add_full(G_PRIORITY_DEFAULT, &TGtkTray::SyncCallback, this, nullptr);
}

gboolean TGtkTray::SyncCallback(gpointer data) {
  auto* self = static_cast<TGtkTray*>(data);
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
      gtk_menu_shell_append(GTK_MENU_SHELL(menu_), e.Widget);
      if (!e.Separator) g_signal_connect(e.Widget, "activate", G_CALLBACK(ItemActivated), this);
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
      g_signal_handlers_block_by_func(e.Widget, reinterpret_cast<gpointer>(ItemActivated), this);
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(e.Widget), e.Checked);
      g_signal_handlers_unblock_by_func(e.Widget, reinterpret_cast<gpointer>(ItemActivated), this);
    }
  }
}

void TGtkTray::ItemActivated(GtkMenuItem* widget, gpointer data) {
  auto* self = static_cast<TGtkTray*>(data);
  if (!self->tray_.PopUpMenu) return;
  const std::vector<TMenuItem*> items = self->tray_.PopUpMenu->Items();
  for (size_t i = 0; i < self->entries_.size() && i < items.size(); ++i) {
    if (self->entries_[i].Widget != GTK_WIDGET(widget)) continue;
    items[i]->HandleClick();  // nothing when disabled; guarded
    return;
  }
}

void TGtkTray::ConnectionChanged(AppIndicator*, gboolean connected, gpointer data) {
  static_cast<TGtkTray*>(data)->hostPresent_ = connected != FALSE;
}

}  // namespace ui::gtk
