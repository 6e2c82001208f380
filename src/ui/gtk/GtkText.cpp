// Pango text for the GTK canvas. Sizes are absolute (device pixels), so the screen's font
// resolution plays no part: a font of height h has an em of h pixels, as on Windows.
#include "ui/gtk/GtkText.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <cstring>

namespace ui::gtk {

namespace {

// GTK's own fallback when no desktop setting names a face.
bool IsGenericFace(const std::string& family) {
  return family.empty() || family == "Sans" || family == "sans" || family == "Sans-Serif" ||
         family == "sans-serif";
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
std::string WithoutPrefixes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
    } else if (i + 1 < text.size()) {
      out += text[++i];  // "&&" shows '&', "&x" shows 'x'
    }
  }
  return out;
}

void SetSourceColor(cairo_t* cr, TColor c) {
  cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
}

}  // namespace

TPoint PlaceText(const TRect& box, TSize text, TAlignment alignment, TTextLayout layout) {
  const int x = alignment == taLeftJustify    ? box.Left
                : alignment == taRightJustify ? box.Right - text.Width
                                              : box.Left + (box.Width() - text.Width) / 2;
  const int y = layout == tlTop      ? box.Top
                : layout == tlBottom ? box.Bottom - text.Height
                                     : box.Top + (box.Height() - text.Height) / 2;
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

PangoLayout* TTextEngine::Layout(const std::string& text, const TFont& font, bool rtl, int width,
                                 bool ellipsis, bool singleLine, PangoAlignment alignment) {
  TKey key{text, PixelHeight(font), font.Style & (fsBold | fsItalic | fsUnderline),
           width > 0 ? width : 0, int(alignment), rtl, width > 0 && ellipsis, singleLine};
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
  } else if (slot->key.rtl != rtl) {
    slot->layout.reset();
  }
  if (!slot->layout) {
    slot->layout.reset(pango_layout_new(contexts_[rtl].get()));
    pango_layout_set_auto_dir(slot->layout.get(), FALSE);
  }
  slot->key = std::move(key);
  slot->lastUse = uses_;
  PangoLayout* layout = slot->layout.get();
  pango_font_description_set_absolute_size(desc_.get(), double(PixelHeight(font)) * PANGO_SCALE);
  pango_font_description_set_weight(desc_.get(), (font.Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc_.get(), (font.Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, desc_.get());
  if (font.Style & fsUnderline) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  } else {
    pango_layout_set_attributes(layout, nullptr);
  }
  pango_layout_set_single_paragraph_mode(layout, singleLine);
  pango_layout_set_width(layout, width > 0 ? width * PANGO_SCALE : -1);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  pango_layout_set_ellipsize(layout, width > 0 && ellipsis ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
  pango_layout_set_alignment(layout, alignment);
  pango_layout_set_text(layout, text.c_str(), int(text.size()));
  return layout;
}

TSize TTextEngine::Extent(const std::string& text, const TFont& font) {
  PangoLayout* layout = Layout(text, font, false, 0, false, true, PANGO_ALIGN_LEFT);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return {logical.width, logical.height};
}

void TTextEngine::Draw(cairo_t* cr, int x, int y, const std::string& text, const TFont& font,
                       bool rtl) {
  if (text.empty()) return;
  PangoLayout* layout = Layout(text, font, rtl, 0, false, true, PANGO_ALIGN_LEFT);
  SetSourceColor(cr, font.Color);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

void TTextEngine::DrawInRect(cairo_t* cr, const TRect& clip, const TRect& box,
                             const std::string& raw, const TFont& font, const TTextStyle& style) {
  const std::string text = style.ShowPrefix ? WithoutPrefixes(raw) : raw;
  if (text.empty()) return;
  const bool wrap = style.Wordbreak && !style.SingleLine;
  const int width = (wrap || style.EndEllipsis) ? box.Width() : 0;
  if ((wrap || style.EndEllipsis) && width <= 0) return;
  // Each wrapped line is aligned inside the box, and the block is placed as a whole; a single
  // line is placed by its shaped width.
  const PangoAlignment align = !wrap                          ? PANGO_ALIGN_LEFT
                               : style.Alignment == taCenter       ? PANGO_ALIGN_CENTER
                               : style.Alignment == taRightJustify ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT;
  PangoLayout* layout = Layout(text, font, style.RightToLeft, width, style.EndEllipsis,
                               style.SingleLine, align);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // A wrapped block already spans the box; a single line is placed by its shaped width.
  TSize size{wrap ? box.Width() : logical.width, logical.height};
  if (!wrap && width > 0) size.Width = logical.width;  // ellipsized to fit
  const TPoint at = PlaceText(box, size, wrap ? taLeftJustify : style.Alignment, style.Layout);
  const TRect bounds = style.Clipping ? clip.Intersect(box) : clip;
  if (bounds.IsEmpty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  cairo_clip(cr);
  SetSourceColor(cr, font.Color);
  cairo_move_to(cr, at.X - (wrap ? 0 : logical.x), at.Y);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

}  // namespace ui::gtk
