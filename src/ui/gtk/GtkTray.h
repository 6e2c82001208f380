// The tray icon as a StatusNotifierItem (libayatana-appindicator): the drawn icon as a PNG
// in the backend's runtime folder, the hint as the item's title, the popup menu as a
// GtkMenu exported over com.canonical.dbusmenu with the tray menu's captions and enabled
// states, balloons as desktop notifications. A status-notifier host opens the menu on a
// click; "Show" is its first item, and a middle click runs it directly.
#pragma once
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/BackendWindows.h"
#include "ui/gtk/GtkOwners.h"

typedef struct _AppIndicator AppIndicator;

namespace ui::gtk {

struct TTitleReads;

class TGtkTray : public ITrayImpl {
 public:
  explicit TGtkTray(TTrayIcon& Tray);
  ~TGtkTray() override;

  void SetIcon(const TRgba16Image& Icon) override;
  void SetHint(const std::string& Text) override;
  void SetVisible(bool Visible) override;
  void ShowBalloon(const std::string& Title, const std::string& Text, uint32_t TimeoutMs) override;

  // Whether a status-notifier host shows the item: a watcher on the session bus at start,
  // then what the indicator reports.
  bool HostPresent() const override { return hostPresent_; }
  // A host that has read the item's title shows what it read until it is told of a new
  // one; one that never reads it does not show it.
  bool HintReadAnyTime() const override;
  TTrayIcon& Icon() const { return tray_; }

 private:
  struct TEntry {
    GtkWidget* Widget = nullptr;  // owned by menu_
    std::string Caption;
    bool Enabled = true, Separator = false, Checkable = false, Checked = false;
  };
  void Create();
  // Whether the indicator may be made now: always on X11 (without a host it falls back to
  // an XEmbed tray icon there); elsewhere only once a host's watcher is on the bus, since
  // that fallback cannot work and only warns.
  bool MayCreate() const;
  static void WatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer Self);
  // Brings the exported menu up to date with the tray's menu: captions and enabled states
  // change in place, a different list of items is built again.
  void SyncMenu();
  void ScheduleSync();
  static gboolean SyncCallback(gpointer Self);
  static void ItemActivated(GtkMenuItem* Item, gpointer Self);
  static void ConnectionChanged(AppIndicator*, gboolean Connected, gpointer Self);
  // Sees the host's reads of the item's properties as they arrive (on GDBus's own thread).
  void WatchReads();

  TTrayIcon& tray_;  // not owned; it owns this
  TGObject<AppIndicator> indicator_;
  TGObject<GtkWidget> menu_;           // destroyed, then its reference dropped
  std::vector<TEntry> entries_;
  std::string iconName_, iconFile_;
  int iconSerial_ = 0;
  std::string hint_;
  bool visible_ = false, hostPresent_ = false;
  guint syncSource_ = 0;
  guint watch_ = 0;  // the bus name watch for a host's watcher, while waiting for one
  TGObject<GDBusConnection> bus_;  // while reads are watched
  guint filter_ = 0;
  std::shared_ptr<TTitleReads> reads_;  // shared with the bus filter and its callbacks
};

}  // namespace ui::gtk
