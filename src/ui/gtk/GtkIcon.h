// The toolkit's 16-bit icon images as GDK pixbufs and PNG files.
#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

#include "ui/Graphics.h"

namespace ui::gtk {

// A new pixbuf (the caller owns the reference), 8-bit straight-alpha RGBA; null when empty.
GdkPixbuf* PixbufOf(const TRgba16Image& Image);
// Writes the image as a PNG file; false on any failure.
bool SavePng(const TRgba16Image& Image, const std::string& Path);

}  // namespace ui::gtk
