// The display settings read from GTK's theme and the desktop's accessibility switch.
#include "ui/gtk/GtkDisplay.h"
#include "ui/gtk/GtkGuard.h"
#include "ui/gtk/GtkOwners.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ui::gtk {

namespace {

constexpr const char* kDesktopSchema = "org.gnome.desktop.a11y.interface";
constexpr const char* kDesktopKey = "high-contrast";

TColor ColourOf(const GdkRGBA& C) {
  auto channel = [](double V) { return int(V < 0 ? 0 : V > 1 ? 255 : V * 255 + 0.5); };
  return RGBToColor(channel(C.red), channel(C.green), channel(C.blue));
}

// The contrast ratio of two colours (1 to 21), from their relative luminance in sRGB.
double Contrast(const GdkRGBA& A, const GdkRGBA& B) {
  auto luminance = [](const GdkRGBA& C) {
    auto linear = [](double V) { return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(C.red) + 0.7152 * linear(C.green) + 0.0722 * linear(C.blue);
  };
  const double la = luminance(A), lb = luminance(B);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The theme in force: GTK_THEME wins over the desktop's setting, as in GTK itself; a
// variant (":dark") is left off.
std::string ThemeName(GtkSettings* Settings) {
  std::string name;
  if (const char* env = std::getenv("GTK_THEME"); env && *env) {
    name = env;
  } else if (Settings) {
    TGChars value;
    g_object_get(Settings, "gtk-theme-name", value.Out(), nullptr);
    if (value) name = value.get();
  }
  return name.substr(0, name.find(':'));
}

GSettings* DesktopSettings() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return nullptr;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kDesktopSchema, TRUE);
  if (!schema) return nullptr;
  const bool has = g_settings_schema_has_key(schema, kDesktopKey);
  g_settings_schema_unref(schema);
  return has ? g_settings_new(kDesktopSchema) : nullptr;
}

}  // namespace

TGtkDisplayWatch::TGtkDisplayWatch(std::function<void()> Changed) : changed_(std::move(Changed)) {
  settings_ = gtk_settings_get_default();
  if (settings_)
    themeHandler_ = g_signal_connect_swapped(settings_, "notify::gtk-theme-name", G_CALLBACK(Guarded<&TGtkDisplayWatch::OnChange>), this);
  desktop_.reset(DesktopSettings());
  if (desktop_)
    desktopHandler_ = g_signal_connect_swapped(desktop_.get(), "changed::high-contrast",
                                               G_CALLBACK(Guarded<&TGtkDisplayWatch::OnChange>), this);
  current_ = Read();
}

TGtkDisplayWatch::~TGtkDisplayWatch() {
  if (settings_ && themeHandler_) g_signal_handler_disconnect(settings_, themeHandler_);
  if (desktop_ && desktopHandler_) g_signal_handler_disconnect(desktop_.get(), desktopHandler_);
}

void TGtkDisplayWatch::OnChange(gpointer Data) {
  auto* self = static_cast<TGtkDisplayWatch*>(Data);
  const TDisplaySettings now = self->Read();
  if (now.HighContrast == self->current_.HighContrast && now.Colors == self->current_.Colors) return;
  self->current_ = now;
  if (self->changed_) self->changed_();
}

TDisplaySettings TGtkDisplayWatch::Read() const {
  TDisplaySettings d;
  const std::string theme = ThemeName(settings_);
  const bool themed = theme.rfind("HighContrast", 0) == 0;
  const bool asked = desktop_ && g_settings_get_boolean(desktop_.get(), kDesktopKey);
  d.HighContrast = themed || asked;
  if (!d.HighContrast) return d;

  // The colours of a window in the theme: the theme in force, or the built-in high-contrast
  // theme over it when only the desktop's switch asks for high contrast.
  const TGObject<GtkStyleContext> owned{gtk_style_context_new()};
  GtkStyleContext* context = owned.get();
  GtkWidgetPath* path = gtk_widget_path_new();
  gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
  gtk_style_context_set_path(context, path);
  gtk_widget_path_unref(path);
  if (GdkScreen* screen = gdk_screen_get_default()) gtk_style_context_set_screen(context, screen);
  if (!themed)
    if (GtkCssProvider* own = gtk_css_provider_get_named("HighContrast", nullptr))  // not owned
      gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(own), GTK_STYLE_PROVIDER_PRIORITY_SETTINGS + 1);
  auto named = [&](const char* Name, TColor& Out) {
    GdkRGBA c{};
    const bool found = gtk_style_context_lookup_color(context, Name, &c);
    if (found) Out = ColourOf(c);
    return std::make_pair(found, c);
  };
  TSystemColors& s = d.Colors;
  const auto [hasBase, base] = named("theme_base_color", s.Window);
  named("theme_text_color", s.WindowText);
  const auto [hasSelected, selected] = named("theme_selected_bg_color", s.Highlight);
  named("theme_selected_fg_color", s.HighlightText);
  // The highlight is drawn on the window's ground too (the ring, the card's heading, a
  // switch that is on), not only behind its own text. A theme whose selection barely stands
  // out from its ground (HighContrastInverse's dark blue on dark grey, 1.2 to 1) has it
  // drawn as the window's text on the window's ground instead: seen as a mark (3 to 1 at
  // least, as for any graphics) and readable as a fill.
  if (hasBase && hasSelected && Contrast(selected, base) < 3.0) {
    s.Highlight = s.WindowText;
    s.HighlightText = s.Window;
  }
  named("theme_bg_color", s.ButtonFace);
  named("theme_fg_color", s.ButtonText);
  named("insensitive_fg_color", s.GrayText);
  // Links: the colour the theme gives a link's state.
  GdkRGBA link{};
  gtk_style_context_set_state(context, GTK_STATE_FLAG_LINK);
  gtk_style_context_get_color(context, GTK_STATE_FLAG_LINK, &link);
  s.HotLight = ColourOf(link);
  if (s.HotLight == s.WindowText) s.HotLight = s.Highlight;
  return d;
}

}  // namespace ui::gtk
