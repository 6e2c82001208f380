// Text through Pango: the system's user-interface face (DejaVu Sans where the desktop sets
// none), sized by character height in device pixels, shaped by HarfBuzz so that Arabic is
// joined and read right to left. One layout is reused for every measurement and drawing.
#pragma once
#include <cairo.h>
#include <pango/pango.h>

#include <string>

#include "ui/Graphics.h"
#include "ui/Types.h"

namespace ui::gtk {

// Where a text of a measured size goes in a box, by the canvas's alignment rules: left,
// right or centred ((box - text) / 2 from the left, truncated); top, bottom or centred the
// same way. Pure.
TPoint PlaceText(const TRect& box, TSize text, TAlignment alignment, TTextLayout layout);

class TTextEngine {
 public:
  TTextEngine();
  ~TTextEngine();
  TTextEngine(const TTextEngine&) = delete;
  TTextEngine& operator=(const TTextEngine&) = delete;

  const std::string& Family() const { return family_; }
  // The extent of one line (or of the wrapped block for width > 0) of text in font.
  TSize Extent(const std::string& text, const TFont& font);
  // Transparent text with its top-left corner at (x, y) on cr (device pixels, no transform).
  void Draw(cairo_t* cr, int x, int y, const std::string& text, const TFont& font, bool rtl);
  // Text laid out in box by style; clip is the paint's clip (device pixels).
  void DrawInRect(cairo_t* cr, const TRect& clip, const TRect& box, const std::string& text,
                  const TFont& font, const TTextStyle& style);

 private:
  // Sets the reused layout up for one text; width <= 0 means no wrapping or ellipsis.
  PangoLayout* Prepare(const std::string& text, const TFont& font, bool rtl, int width,
                       bool wrap, bool ellipsis, bool singleLine);

  std::string family_;
  PangoContext* context_ = nullptr;  // owned
  PangoLayout* layout_ = nullptr;    // owned
  PangoFontDescription* desc_ = nullptr;  // owned
};

}  // namespace ui::gtk
