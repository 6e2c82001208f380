// Owners of GLib, GObject, Cairo, Pango and X11 references: each drops its reference
// exactly once, also on early returns and exceptions. Move-only; a null pointer owns
// nothing. The twin of ui/win32/WinHandles.h.
#pragma once
#include <cairo.h>
#include <glib-object.h>
#include <glib.h>
#include <pango/pango.h>

#include <utility>

namespace ui::gtk {

template <typename T, auto Free>
class TGOwner {
 public:
  TGOwner() = default;
  explicit TGOwner(T* p) : p_(p) {}
  ~TGOwner() { reset(); }
  TGOwner(TGOwner&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  TGOwner& operator=(TGOwner&& o) noexcept {
    if (this != &o) { reset(); p_ = std::exchange(o.p_, nullptr); }
    return *this;
  }
  TGOwner(const TGOwner&) = delete;
  TGOwner& operator=(const TGOwner&) = delete;

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* release() { return std::exchange(p_, nullptr); }
  void reset(T* p = nullptr) {
    if (p_) Free(p_);
    p_ = p;
  }
  // For a function that hands a new reference out through a T** argument (a GError**):
  // drops what is held, and the pointer filled in is owned from then on.
  T** Out() {
    reset();
    return &p_;
  }

 private:
  T* p_ = nullptr;
};

inline void UnrefObject(gpointer p) { g_object_unref(p); }
inline void FreeError(GError* e) { g_error_free(e); }
inline void UnrefVariant(GVariant* v) { g_variant_unref(v); }
inline void FreeChars(gchar* s) { g_free(s); }
inline void DestroySurface(cairo_surface_t* s) { cairo_surface_destroy(s); }
inline void DestroyCairo(cairo_t* c) { cairo_destroy(c); }
inline void FreeFontDescription(PangoFontDescription* d) { pango_font_description_free(d); }
void FreeX(void* p);  // XFree, kept out of this header with Xlib's macros

// A GObject reference (a GDBusConnection, a GCancellable, a PangoLayout, a pixbuf...).
template <typename T>
using TGObject = TGOwner<T, UnrefObject>;
using TGError = TGOwner<GError, FreeError>;
using TGVariant = TGOwner<GVariant, UnrefVariant>;
using TGChars = TGOwner<gchar, FreeChars>;  // a string GLib allocated (g_free)
using TCairoSurface = TGOwner<cairo_surface_t, DestroySurface>;
using TCairo = TGOwner<cairo_t, DestroyCairo>;
using TFontDescription = TGOwner<PangoFontDescription, FreeFontDescription>;
// Memory Xlib handed out (XFree).
template <typename T>
using TXMemory = TGOwner<T, FreeX>;

}  // namespace ui::gtk
