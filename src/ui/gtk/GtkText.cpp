// Pango text for the GTK canvas. Sizes are absolute (device pixels), so the screen's font
// resolution plays no part: a font of height h has an em of h pixels, as on Windows.
#include "ui/gtk/GtkText.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <cstring>

namespace ui::gtk {

namespace {

// GTK's own fallback when no desktop setting names a face.
bool IsGenericFace(const std::string& Family) {
  return Family.empty() || Family == "Sans" || Family == "sans" || Family == "Sans-Serif" ||
         Family == "sans-serif";
}

std::string SystemFamily() {
  std::string family;
  if (GtkSettings* settings = gtk_settings_get_default()) {
    TGChars name;
    g_object_get(settings, "gtk-font-name", name.Out(), nullptr);
    if (name) {
      const TFontDescription d{pango_font_description_from_string(name.get())};
      if (const char* f = pango_font_description_get_family(d.get())) family = f;
    }
  }
  // A face list: glyphs the desktop's face lacks (Arabic, say) come from DejaVu Sans.
  return IsGenericFace(family) ? "DejaVu Sans" : family + ",DejaVu Sans";
}

// Drops single '&' prefix marks and turns "&&" into '&', as prefix processing shows them.
std::string WithoutPrefixes(const std::string& Text) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '&') {
      out += Text[i];
    } else if (i + 1 < Text.size()) {
      out += Text[++i];  // "&&" shows '&', "&x" shows 'x'
    }
  }
  return out;
}

void SetSourceColor(cairo_t* Cr, TColor C) {
  cairo_set_source_rgb(Cr, RedOf(C) / 255.0, GreenOf(C) / 255.0, BlueOf(C) / 255.0);
}

}  // namespace

TPoint PlaceText(const TRect& Box, TSize Text, TAlignment Alignment, TTextLayout Layout) {
  const int x = Alignment == taLeftJustify    ? Box.Left
                : Alignment == taRightJustify ? Box.Right - Text.Width
                                              : Box.Left + (Box.Width() - Text.Width) / 2;
  const int y = Layout == tlTop      ? Box.Top
                : Layout == tlBottom ? Box.Bottom - Text.Height
                                     : Box.Top + (Box.Height() - Text.Height) / 2;
  return {x, y};
}

TTextEngine::TTextEngine() {
  family_ = SystemFamily();
  // The reading direction is the caller's, as on Windows: one context per direction, so that
  // layouts of both kinds can be kept side by side.
  const cairo_font_options_t* options = nullptr;
  if (GdkScreen* screen = gdk_screen_get_default()) options = gdk_screen_get_font_options(screen);
  for (int rtl = 0; rtl < 2; ++rtl) {
    contexts_[rtl].reset(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    if (options) pango_cairo_context_set_font_options(contexts_[rtl].get(), options);
    pango_context_set_base_dir(contexts_[rtl].get(), rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  }
  desc_.reset(pango_font_description_new());
  pango_font_description_set_family(desc_.get(), family_.c_str());
  kept_.reserve(kKeptLayouts);
}

TTextEngine::~TTextEngine() {
  kept_.clear();  // the layouts before their contexts
}

PangoLayout* TTextEngine::Layout(const std::string& Text, const TFont& Font, bool Rtl, int Width,
                                 bool Ellipsis, bool SingleLine, PangoAlignment Alignment) {
  TKey key{Text, PixelHeight(Font), Font.Style & (fsBold | fsItalic | fsUnderline),
           Width > 0 ? Width : 0, int(Alignment), Rtl, Width > 0 && Ellipsis, SingleLine};
  ++uses_;
  TKept* slot = nullptr;
  for (TKept& k : kept_) {
    if (k.key == key) {
      k.lastUse = uses_;
      return k.layout.get();
    }
    if (!slot || k.lastUse < slot->lastUse) slot = &k;
  }
  // A new layout while there is room; else the least recently used one, made again when it
  // belongs to the other direction's context.
  if (kept_.size() < kKeptLayouts) {
    slot = &kept_.emplace_back();
  } else if (slot->key.rtl != Rtl) {
    slot->layout.reset();
  }
  if (!slot->layout) {
    slot->layout.reset(pango_layout_new(contexts_[Rtl].get()));
    pango_layout_set_auto_dir(slot->layout.get(), FALSE);
  }
  slot->key = std::move(key);
  slot->lastUse = uses_;
  PangoLayout* layout = slot->layout.get();
  pango_font_description_set_absolute_size(desc_.get(), double(PixelHeight(Font)) * PANGO_SCALE);
  pango_font_description_set_weight(desc_.get(), (Font.Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc_.get(), (Font.Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, desc_.get());
  if (Font.Style & fsUnderline) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  } else {
    pango_layout_set_attributes(layout, nullptr);
  }
  pango_layout_set_single_paragraph_mode(layout, SingleLine);
  pango_layout_set_width(layout, Width > 0 ? Width * PANGO_SCALE : -1);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  pango_layout_set_ellipsize(layout, Width > 0 && Ellipsis ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
  pango_layout_set_alignment(layout, Alignment);
  pango_layout_set_text(layout, Text.c_str(), int(Text.size()));
  return layout;
}

TSize TTextEngine::Extent(const std::string& Text, const TFont& Font) {
  PangoLayout* layout = Layout(Text, Font, false, 0, false, true, PANGO_ALIGN_LEFT);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return {logical.width, logical.height};
}

TRect TTextEngine::Ink(const std::string& Text, const TFont& Font) {
  // The same layout Draw takes for the text (left to right, one line), so no new shaping.
  PangoLayout* layout = Layout(Text, Font, false, 0, false, true, PANGO_ALIGN_LEFT);
  PangoRectangle ink{};
  pango_layout_get_pixel_extents(layout, &ink, nullptr);  // rounded outwards to whole pixels
  return {ink.x, ink.y, ink.x + ink.width, ink.y + ink.height};
}

void TTextEngine::Draw(cairo_t* Cr, int X, int Y, const std::string& Text, const TFont& Font,
                       bool Rtl) {
  if (Text.empty()) return;
  PangoLayout* layout = Layout(Text, Font, Rtl, 0, false, true, PANGO_ALIGN_LEFT);
  SetSourceColor(Cr, Font.Color);
  cairo_move_to(Cr, X, Y);
  pango_cairo_show_layout(Cr, layout);
}

void TTextEngine::DrawInRect(cairo_t* Cr, const TRect& Clip, const TRect& Box,
                             const std::string& Raw, const TFont& Font, const TTextStyle& Style) {
  const std::string text = Style.ShowPrefix ? WithoutPrefixes(Raw) : Raw;
  if (text.empty()) return;
  const bool wrap = Style.Wordbreak && !Style.SingleLine;
  const int width = (wrap || Style.EndEllipsis) ? Box.Width() : 0;
  if ((wrap || Style.EndEllipsis) && width <= 0) return;
  // Each wrapped line is aligned inside the box, and the block is placed as a whole; a single
  // line is placed by its shaped width.
  const PangoAlignment align = !wrap                          ? PANGO_ALIGN_LEFT
                               : Style.Alignment == taCenter       ? PANGO_ALIGN_CENTER
                               : Style.Alignment == taRightJustify ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT;
  PangoLayout* layout = Layout(text, Font, Style.RightToLeft, width, Style.EndEllipsis,
                               Style.SingleLine, align);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // A wrapped block already spans the box; a single line is placed by its shaped width.
  TSize size{wrap ? Box.Width() : logical.width, logical.height};
  if (!wrap && width > 0) size.Width = logical.width;  // ellipsized to fit
  const TPoint at = PlaceText(Box, size, wrap ? taLeftJustify : Style.Alignment, Style.Layout);
  const TRect bounds = Style.Clipping ? Clip.Intersect(Box) : Clip;
  if (bounds.IsEmpty()) return;
  cairo_save(Cr);
  cairo_rectangle(Cr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  cairo_clip(Cr);
  SetSourceColor(Cr, Font.Color);
  cairo_move_to(Cr, at.X - (wrap ? 0 : logical.x), at.Y);
  pango_cairo_show_layout(Cr, layout);
  cairo_restore(Cr);
}

}  // namespace ui::gtk
