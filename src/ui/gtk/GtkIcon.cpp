// Icon conversion: each 16-bit channel keeps its high byte.
#include "ui/gtk/GtkIcon.h"
#include "ui/gtk/GtkOwners.h"

namespace ui::gtk {

// Copies the image pixel by pixel into a new 8-bit pixbuf, which SavePng then hands to GDK's PNG
// writer.
GdkPixbuf* PixbufOf(const TRgba16Image& Image) {
  if (Image.Width <= 0 || Image.Height <= 0) return nullptr;
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, Image.Width, Image.Height);
  if (!p) return nullptr;
  const int stride = gdk_pixbuf_get_rowstride(p);
  guchar* pixels = gdk_pixbuf_get_pixels(p);
  for (int y = 0; y < Image.Height; ++y)
    for (int x = 0; x < Image.Width; ++x) {
      const uint16_t* s = Image.Pixel(x, y);
      // Rows may be padded, so the row offset uses the stride, not Width * 4.
      guchar* d = pixels + size_t(y) * stride + size_t(x) * 4;
      for (int c = 0; c < 4; ++c) d[c] = guchar(s[c] >> 8);
    }
  return p;
}

bool SavePng(const TRgba16Image& Image, const std::string& Path) {
  // The owner drops the reference on either return; an empty image gives null and so false.
  const TGObject<GdkPixbuf> p{PixbufOf(Image)};
  if (!p) return false;
  return gdk_pixbuf_save(p.get(), Path.c_str(), "png", nullptr, nullptr) != FALSE;
}

}  // namespace ui::gtk
