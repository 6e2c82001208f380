// The native reference for the measurements (bench/measure_peers.py): a GTK program that
// does as little as a break screen can. It starts with no window; on SIGUSR1 it opens one
// full-screen window per monitor, each showing a number redrawn once a second through
// GTK's own paint cycle; on SIGUSR2 it closes them again. Whatever it costs, and whatever
// its X server spends on it, is what any GTK program pays for covering the screens.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

std::vector<GtkWidget*> covers;
int count = 0;
guint tick = 0;

gboolean Draw(GtkWidget* widget, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0.1, 0.12, 0.16);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 96);
  cairo_move_to(cr, gtk_widget_get_allocated_width(widget) / 2.0 - 60, gtk_widget_get_allocated_height(widget) / 2.0);
  cairo_show_text(cr, std::to_string(count).c_str());
  return TRUE;
}

gboolean Tick(gpointer) {
  ++count;
  // The number's box only, as a break screen repaints only what changed.
  for (GtkWidget* w : covers) {
    const int cx = gtk_widget_get_allocated_width(w) / 2, cy = gtk_widget_get_allocated_height(w) / 2;
    gtk_widget_queue_draw_area(w, cx - 80, cy - 110, 400, 140);
  }
  return G_SOURCE_CONTINUE;
}

gboolean Open(gpointer) {
  if (!covers.empty()) return G_SOURCE_CONTINUE;
  GdkDisplay* display = gdk_display_get_default();
  GdkScreen* screen = gdk_screen_get_default();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle r{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &r);
    GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(w), FALSE);
    gtk_window_set_keep_above(GTK_WINDOW(w), TRUE);
    gtk_window_move(GTK_WINDOW(w), r.x, r.y);
    gtk_window_set_default_size(GTK_WINDOW(w), r.width, r.height);
    gtk_widget_set_app_paintable(w, TRUE);
    g_signal_connect(w, "draw", G_CALLBACK(Draw), nullptr);
    gtk_window_fullscreen_on_monitor(GTK_WINDOW(w), screen, i);
    gtk_widget_show(w);
    covers.push_back(w);
  }
  tick = g_timeout_add_seconds(1, Tick, nullptr);
  return G_SOURCE_CONTINUE;
}

gboolean Close(gpointer) {
  for (GtkWidget* w : covers) gtk_widget_destroy(w);
  covers.clear();
  if (tick) g_source_remove(tick);
  tick = 0;
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  g_unix_signal_add(SIGUSR1, Open, nullptr);
  g_unix_signal_add(SIGUSR2, Close, nullptr);
  g_unix_signal_add(SIGTERM, [](gpointer) -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; }, nullptr);
  gtk_main();
  return 0;
}
