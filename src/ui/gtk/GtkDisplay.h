// High contrast and the system colours on GTK: on while the GTK theme is a high-contrast
// one (HighContrast, HighContrastInverse, as GTK_THEME or the desktop's theme setting) or
// while the desktop's own switch (org.gnome.desktop.a11y.interface high-contrast) is on;
// the colours are the theme's, or the built-in HighContrast theme's when only the switch
// asks for it. A change of either calls back at once.
#pragma once
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <functional>

#include "ui/Display.h"
#include "ui/gtk/GtkOwners.h"

namespace ui::gtk {

class TGtkDisplayWatch {
 public:
  explicit TGtkDisplayWatch(std::function<void()> Changed);  // after gtk_init
  ~TGtkDisplayWatch();
  TGtkDisplayWatch(const TGtkDisplayWatch&) = delete;
  TGtkDisplayWatch& operator=(const TGtkDisplayWatch&) = delete;

  const TDisplaySettings& Current() const { return current_; }

 private:
  static void OnChange(gpointer Self);
  TDisplaySettings Read() const;

  std::function<void()> changed_;
  TDisplaySettings current_;
  GtkSettings* settings_ = nullptr;  // not owned (GTK's, per screen)
  gulong themeHandler_ = 0;
  TGObject<GSettings> desktop_;      // null where the desktop's schema is not installed
  gulong desktopHandler_ = 0;
};

}  // namespace ui::gtk
