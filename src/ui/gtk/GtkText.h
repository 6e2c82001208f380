// Text through Pango: the system's user-interface face (DejaVu Sans where the desktop sets
// none), sized by character height in device pixels, shaped by HarfBuzz so that Arabic is
// joined and read right to left. Shaping is the costly part and paints repeat the same texts
// many times a second (a break's labels, its countdown), so the laid-out texts are kept: a
// few dozen layouts, the least recently used one set up again for a text not among them.
#pragma once
#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Graphics.h"
#include "ui/Types.h"
#include "ui/gtk/GtkOwners.h"

namespace ui::gtk {

// Where a text of a measured size goes in a box, by the canvas's alignment rules: left,
// right or centred ((box - text) / 2 from the left, truncated); top, bottom or centred the
// same way. Pure.
TPoint PlaceText(const TRect& Box, TSize Text, TAlignment Alignment, TTextLayout Layout);

class TTextEngine {
 public:
  TTextEngine();
  ~TTextEngine();
  TTextEngine(const TTextEngine&) = delete;
  TTextEngine& operator=(const TTextEngine&) = delete;

  static constexpr size_t kKeptLayouts = 48;

  const std::string& Family() const { return family_; }
  // The extent of one line (or of the wrapped block for width > 0) of text in font.
  TSize Extent(const std::string& Text, const TFont& Font);
  // The box one line of text's glyphs cover, from the corner Draw puts at (x, y).
  TRect Ink(const std::string& Text, const TFont& Font);
  // Transparent text with its top-left corner at (X, Y) on Cr (device pixels, no transform).
  void Draw(cairo_t* Cr, int X, int Y, const std::string& Text, const TFont& Font, bool Rtl);
  // Text laid out in box by style; clip is the paint's clip (device pixels).
  void DrawInRect(cairo_t* Cr, const TRect& Clip, const TRect& Box, const std::string& Text,
                  const TFont& Font, const TTextStyle& Style);

 private:
  // Everything a layout depends on.
  struct TKey {
    std::string text;
    int pixelHeight = 0, style = 0, width = 0, alignment = 0;
    bool rtl = false, ellipsis = false, singleLine = false;
    bool operator==(const TKey&) const = default;
  };
  struct TKept {
    TKey key;
    TGObject<PangoLayout> layout;
    uint64_t lastUse = 0;
  };
  // The layout of one text, laid out; width <= 0 means no wrapping or ellipsis.
  PangoLayout* Layout(const std::string& Text, const TFont& Font, bool Rtl, int Width,
                      bool Ellipsis, bool SingleLine, PangoAlignment Alignment);

  std::string family_;
  TGObject<PangoContext> contexts_[2];  // left to right, right to left
  TFontDescription desc_;
  std::vector<TKept> kept_;
  uint64_t uses_ = 0;
};

}  // namespace ui::gtk
