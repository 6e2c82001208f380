// Straight X11 image requests for a window's repaints.
#include "ui/gtk/GtkPresent.h"

#include "ui/gtk/GtkOwners.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#endif

namespace ui::gtk {

TX11Presenter::~TX11Presenter() {
#ifdef GDK_WINDOWING_X11
  if (gc_) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
#endif
}

bool TX11Presenter::Usable(GtkWidget* toplevel, GtkWidget* area) {
#ifdef GDK_WINDOWING_X11
  if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) return false;
  GdkWindow* w = gtk_widget_get_window(toplevel);
  if (!w || !GDK_IS_X11_WINDOW(w) || !gdk_window_is_viewable(w)) return false;
  if (ImageByteOrder(GDK_WINDOW_XDISPLAY(w)) != LSBFirst) return false;
  // The buffer's bytes are blue, green, red, unused: a 24-bit true-colour visual with these
  // masks reads them as they are.
  GdkVisual* v = gdk_window_get_visual(w);
  guint32 red = 0, green = 0, blue = 0;
  if (!v) return false;
  gdk_visual_get_red_pixel_details(v, &red, nullptr, nullptr);
  gdk_visual_get_green_pixel_details(v, &green, nullptr, nullptr);
  gdk_visual_get_blue_pixel_details(v, &blue, nullptr, nullptr);
  if (gdk_visual_get_visual_type(v) != GDK_VISUAL_TRUE_COLOR || gdk_visual_get_depth(v) != 24 ||
      red != 0xFF0000 || green != 0x00FF00 || blue != 0x0000FF)
    return false;
  // Client-side decorations and shadows put the client area inside a larger X window.
  GtkAllocation a{};
  gtk_widget_get_allocation(area, &a);
  if (!gtk_widget_get_mapped(area) || a.x != 0 || a.y != 0 || a.width != gdk_window_get_width(w) ||
      a.height != gdk_window_get_height(w))
    return false;
  // Four bytes a pixel on the wire (the server's format for depth 24, known since it was
  // connected to: no request).
  int count = 0;
  bool wide = false;
  if (const TXMemory<XPixmapFormatValues> f{XListPixmapFormats(GDK_WINDOW_XDISPLAY(w), &count)}) {
    for (int i = 0; i < count; ++i)
      if (f.get()[i].depth == 24) wide = f.get()[i].bits_per_pixel == 32;
  }
  return wide;
#else
  (void)toplevel;
  (void)area;
  return false;
#endif
}

void TX11Presenter::Put(GtkWidget* toplevel, const TBackBuffer& buffer, const std::vector<TRect>& parts) {
#ifdef GDK_WINDOWING_X11
  GdkWindow* w = gtk_widget_get_window(toplevel);
  if (!w || !GDK_IS_X11_WINDOW(w) || parts.empty()) return;
  GdkDisplay* gd = gdk_window_get_display(w);
  Display* x = GDK_DISPLAY_XDISPLAY(gd);
  const Window xid = GDK_WINDOW_XID(w);
  if (!gc_ || display_ != x) {
    if (gc_) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
    XGCValues values{};
    values.graphics_exposures = False;  // no NoExpose event back for each request
    gc_ = XCreateGC(x, xid, GCGraphicsExposures, &values);
    display_ = x;
  }
  XImage* image = XCreateImage(x, GDK_VISUAL_XVISUAL(gdk_window_get_visual(w)), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(buffer.Pixels()), unsigned(buffer.Width()),
                               unsigned(buffer.Height()), 32, buffer.Width() * 4);
  if (!image) return;
  // The window may go away on the server before the request arrives.
  gdk_x11_display_error_trap_push(gd);
  for (const TRect& r : parts)
    XPutImage(x, xid, static_cast<GC>(gc_), image, r.Left, r.Top, r.Left, r.Top, unsigned(r.Width()),
              unsigned(r.Height()));
  partsPut_ += parts.size();
  gdk_x11_display_error_trap_pop_ignored(gd);
  image->data = nullptr;  // the buffer's, not the image's
  XDestroyImage(image);
  gdk_display_flush(gd);
#else
  (void)toplevel;
  (void)buffer;
  (void)parts;
#endif
}

bool TX11Presenter::ReadBack(GtkWidget* toplevel, int width, int height, std::vector<uint32_t>& out) {
  out.clear();
#ifdef GDK_WINDOWING_X11
  GdkWindow* w = gtk_widget_get_window(toplevel);
  if (width <= 0 || height <= 0 || !w || !GDK_IS_X11_WINDOW(w) || !gdk_window_is_viewable(w)) return false;
  GdkDisplay* gd = gdk_window_get_display(w);
  Display* x = GDK_DISPLAY_XDISPLAY(gd);
  gdk_x11_display_error_trap_push(gd);
  XImage* image = XGetImage(x, GDK_WINDOW_XID(w), 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  const bool failed = gdk_x11_display_error_trap_pop(gd) != 0;
  if (failed || !image) {
    if (image) XDestroyImage(image);
    return false;
  }
  // The same masks Usable insists on, so a pixel's low 24 bits are its red, green and blue.
  const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                     image->green_mask == 0x00FF00 && image->blue_mask == 0x0000FF;
  if (plain) {
    out.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
      for (int xx = 0; xx < width; ++xx) out[size_t(y) * width + xx] = uint32_t(XGetPixel(image, xx, y)) & 0xFFFFFF;
  }
  XDestroyImage(image);
  return plain;
#else
  (void)toplevel;
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace ui::gtk
