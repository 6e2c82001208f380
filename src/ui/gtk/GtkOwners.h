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
  explicit TGOwner(T* P) : p_(P) {}
  ~TGOwner() { reset(); }
  TGOwner(TGOwner&& O) noexcept : p_(std::exchange(O.p_, nullptr)) {}
  TGOwner& operator=(TGOwner&& O) noexcept {
    if (this != &O) { reset(); p_ = std::exchange(O.p_, nullptr); }
    return *this;
  }
  TGOwner(const TGOwner&) = delete;
  TGOwner& operator=(const TGOwner&) = delete;

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* release() { return std::exchange(p_, nullptr); }
  void reset(T* P = nullptr) {
    if (p_) Free(p_);
    p_ = P;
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

inline void UnrefObject(gpointer P) { g_object_unref(P); }
inline void FreeError(GError* E) { g_error_free(E); }
inline void UnrefVariant(GVariant* V) { g_variant_unref(V); }
inline void FreeChars(gchar* S) { g_free(S); }
inline void DestroySurface(cairo_surface_t* S) { cairo_surface_destroy(S); }
inline void DestroyCairo(cairo_t* C) { cairo_destroy(C); }
inline void FreeFontDescription(PangoFontDescription* D) { pango_font_description_free(D); }
void FreeX(void* P);  // XFree, kept out of this header with Xlib's macros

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
