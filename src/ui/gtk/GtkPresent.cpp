// The shared block arena and the straight X11 image requests for a window's repaints.
#include "ui/gtk/GtkPresent.h"

#include "ui/gtk/GtkOwners.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <cstdlib>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace ui::gtk {

// --- a block as a Cairo surface ---

TBlockSurface::TBlockSurface(const TPaintBlock& Block) : block_(Block) {
  if (!Block.Pixels || Block.Width <= 0 || Block.Rows <= 0) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(Block.Pixels, CAIRO_FORMAT_RGB24, Block.Width,
                                                           Block.Rows, Block.Width * 4);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return;
  }
  // Client coordinates in user space: client pixel (Left, Top) is the block's first.
  cairo_surface_set_device_offset(s, -Block.Left, -Block.Top);
  surface_ = s;
  cr_ = cairo_create(surface_);
}

TBlockSurface::~TBlockSurface() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) {
    // Whatever still refers to the pixels (a pattern's snapshot) takes its copy now, before
    // the block's memory is used again.
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
  }
}

// --- the arena ---

TX11Presenter& TX11Presenter::Shared() {
  static TX11Presenter* presenter = new TX11Presenter;  // lives as long as the process
  return *presenter;
}

TX11Presenter::~TX11Presenter() {
  // No requests here: the display may be gone. The system frees a detached segment.
#ifdef GDK_WINDOWING_X11
  if (shm_ && memory_) shmdt(memory_);
  else
#endif
    std::free(memory_);
}

namespace {

#ifdef GDK_WINDOWING_X11
Display* XDisplayOf(GtkWidget* Toplevel) {
  GdkWindow* w = Toplevel ? gtk_widget_get_window(Toplevel) : nullptr;
  if (!w || !GDK_IS_X11_WINDOW(w)) return nullptr;
  return GDK_WINDOW_XDISPLAY(w);
}
#endif

}  // namespace

bool TX11Presenter::MakeArena(void* Disp) {
  FreeArena();
#ifdef GDK_WINDOWING_X11
  if (auto* x = static_cast<Display*>(Disp); x && XShmQueryExtension(x)) {
    const int id = shmget(IPC_PRIVATE, kBytes, IPC_CREAT | 0600);
    void* at = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (at != reinterpret_cast<void*>(-1)) {
      XShmSegmentInfo info{};
      info.shmid = id;
      info.shmaddr = static_cast<char*>(at);
      info.readOnly = True;
      // A server on another machine, or in another IPC namespace, refuses the segment.
      GdkDisplay* gd = gdk_x11_lookup_xdisplay(x);
      if (gd) gdk_x11_display_error_trap_push(gd);
      const Bool attached = XShmAttach(x, &info);
      XSync(x, False);
      const bool failed = gd ? gdk_x11_display_error_trap_pop(gd) != 0 : false;
      // Marked for removal now: the system frees it once both sides have let go, however
      // the process ends.
      shmctl(id, IPC_RMID, nullptr);
      if (attached && !failed && gd) {
        memory_ = static_cast<uint8_t*>(at);
        shm_ = true;
        shmSeg_ = info.shmseg;
        shmId_ = id;
        display_ = x;
        used_ = 0;
        unread_ = false;
        return true;
      }
      shmdt(at);
    } else if (id >= 0) {
      shmctl(id, IPC_RMID, nullptr);
    }
  }
#endif
  memory_ = static_cast<uint8_t*>(std::malloc(kBytes));
  display_ = Disp;
  used_ = 0;
  unread_ = false;
  return memory_ != nullptr;
}

void TX11Presenter::Settle() {
#ifdef GDK_WINDOWING_X11
  if (unread_ && display_) XSync(static_cast<Display*>(display_), False);
#endif
  unread_ = false;
  used_ = 0;
}

void TX11Presenter::FreeArena() {
  if (!memory_) return;
  Settle();
#ifdef GDK_WINDOWING_X11
  if (shm_) {
    auto* x = static_cast<Display*>(display_);
    XShmSegmentInfo info{};
    info.shmseg = shmSeg_;
    info.shmid = shmId_;
    info.shmaddr = reinterpret_cast<char*>(memory_);
    XShmDetach(x, &info);
    XFlush(x);
    shmdt(memory_);
  } else
#endif
  {
    std::free(memory_);
  }
  memory_ = nullptr;
  shm_ = false;
  shmId_ = -1;
  shmSeg_ = 0;
}

void TX11Presenter::Release() {
  FreeArena();
#ifdef GDK_WINDOWING_X11
  if (gc_ && display_) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
#endif
  gc_ = nullptr;
  display_ = nullptr;
}

TPaintBlock TX11Presenter::Reserve(GtkWidget* Toplevel, const TRect& R) {
  if (R.IsEmpty()) return {};
  void* x = nullptr;
#ifdef GDK_WINDOWING_X11
  x = XDisplayOf(Toplevel);
#endif
  // An arena for another display than the window's is made again for this one; plain
  // memory made without a display serves anything.
  if (!memory_ || (x && display_ != x)) {
    if (gc_) Release();
    if (!MakeArena(x)) return {};
  }
  const size_t rowBytes = size_t(R.Width()) * 4;
  if (rowBytes > kBytes) return {};
  auto fits = [&] { return (kBytes - used_) / rowBytes; };
  if (fits() == 0) Settle();  // from the start again, once the server has read the blocks
  const int rows = int(std::min<size_t>(size_t(R.Height()), fits()));
  TPaintBlock block{memory_ + used_, R.Left, R.Top, R.Width(), rows};
  used_ += rowBytes * size_t(rows);
  return block;
}

void TX11Presenter::Put(GtkWidget* Toplevel, const TPaintBlock& Block) {
#ifdef GDK_WINDOWING_X11
  GdkWindow* w = gtk_widget_get_window(Toplevel);
  if (!w || !GDK_IS_X11_WINDOW(w) || !Block.Pixels || Block.Rows <= 0) return;
  GdkDisplay* gd = gdk_window_get_display(w);
  Display* x = GDK_DISPLAY_XDISPLAY(gd);
  if (x != display_) return;  // the block is not from this display's arena
  const Window xid = GDK_WINDOW_XID(w);
  if (!gc_) {
    XGCValues values{};
    values.graphics_exposures = False;  // no NoExpose event back for each request
    gc_ = XCreateGC(x, xid, GCGraphicsExposures, &values);
  }
  Visual* visual = GDK_VISUAL_XVISUAL(gdk_window_get_visual(w));
  // The window may go away on the server before the request arrives.
  gdk_x11_display_error_trap_push(gd);
  if (shm_) {
    XShmSegmentInfo info{};
    info.shmseg = shmSeg_;
    info.shmid = shmId_;
    info.shmaddr = reinterpret_cast<char*>(memory_);
    info.readOnly = True;
    // The server reads the block from the segment: the request carries only where it is.
    if (XImage* image = XShmCreateImage(x, visual, 24, ZPixmap, reinterpret_cast<char*>(Block.Pixels), &info,
                                        unsigned(Block.Width), unsigned(Block.Rows))) {
      XShmPutImage(x, xid, static_cast<GC>(gc_), image, 0, 0, Block.Left, Block.Top, unsigned(Block.Width),
                   unsigned(Block.Rows), False);
      image->data = nullptr;  // the arena's, not the image's
      XDestroyImage(image);
      unread_ = true;
      ++partsPut_;
    }
  } else if (XImage* image = XCreateImage(x, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(Block.Pixels),
                                          unsigned(Block.Width), unsigned(Block.Rows), 32, Block.Width * 4)) {
    // Xlib copies the pixels into the request: the block is free again at once.
    XPutImage(x, xid, static_cast<GC>(gc_), image, 0, 0, Block.Left, Block.Top, unsigned(Block.Width),
              unsigned(Block.Rows));
    image->data = nullptr;
    XDestroyImage(image);
    ++partsPut_;
  }
  gdk_x11_display_error_trap_pop_ignored(gd);
#else
  (void)Toplevel;
  (void)Block;
#endif
}

void TX11Presenter::Flush(GtkWidget* Toplevel) {
  GdkWindow* w = Toplevel ? gtk_widget_get_window(Toplevel) : nullptr;
  if (w) gdk_display_flush(gdk_window_get_display(w));
}

bool TX11Presenter::Usable(GtkWidget* Toplevel, GtkWidget* Area) {
#ifdef GDK_WINDOWING_X11
  if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) return false;
  GdkWindow* w = gtk_widget_get_window(Toplevel);
  if (!w || !GDK_IS_X11_WINDOW(w) || !gdk_window_is_viewable(w)) return false;
  if (ImageByteOrder(GDK_WINDOW_XDISPLAY(w)) != LSBFirst) return false;
  // The blocks' bytes are blue, green, red, unused: a 24-bit true-colour visual with these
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
  gtk_widget_get_allocation(Area, &a);
  if (!gtk_widget_get_mapped(Area) || a.x != 0 || a.y != 0 || a.width != gdk_window_get_width(w) ||
      a.height != gdk_window_get_height(w))
    return false;
  // Four bytes a pixel on the wire (the server's format for depth 24, known since it was
  // connected to: no request, but a copy of the list each time; looked at once a display).
  TX11Presenter& self = Shared();
  Display* x = GDK_WINDOW_XDISPLAY(w);
  if (self.formatDisplay_ != x) {
    int count = 0;
    bool wide = false;
    if (const TXMemory<XPixmapFormatValues> f{XListPixmapFormats(x, &count)}) {
      for (int i = 0; i < count; ++i)
        if (f.get()[i].depth == 24) wide = f.get()[i].bits_per_pixel == 32;
    }
    self.formatDisplay_ = x;
    self.wideFormat_ = wide;
  }
  return self.wideFormat_;
#else
  (void)Toplevel;
  (void)Area;
  return false;
#endif
}

bool TX11Presenter::ReadBack(GtkWidget* Toplevel, int Width, int Height, std::vector<uint32_t>& Out) {
  Out.clear();
#ifdef GDK_WINDOWING_X11
  GdkWindow* w = gtk_widget_get_window(Toplevel);
  if (Width <= 0 || Height <= 0 || !w || !GDK_IS_X11_WINDOW(w) || !gdk_window_is_viewable(w)) return false;
  GdkDisplay* gd = gdk_window_get_display(w);
  Display* x = GDK_DISPLAY_XDISPLAY(gd);
  gdk_x11_display_error_trap_push(gd);
  XImage* image = XGetImage(x, GDK_WINDOW_XID(w), 0, 0, unsigned(Width), unsigned(Height), AllPlanes, ZPixmap);
  const bool failed = gdk_x11_display_error_trap_pop(gd) != 0;
  if (failed || !image) {
    if (image) XDestroyImage(image);
    return false;
  }
  // The same masks Usable insists on, so a pixel's low 24 bits are its red, green and blue.
  const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                     image->green_mask == 0x00FF00 && image->blue_mask == 0x0000FF;
  if (plain) {
    Out.resize(size_t(Width) * size_t(Height));
    for (int y = 0; y < Height; ++y)
      for (int xx = 0; xx < Width; ++xx) Out[size_t(y) * Width + xx] = uint32_t(XGetPixel(image, xx, y)) & 0xFFFFFF;
  }
  XDestroyImage(image);
  return plain;
#else
  (void)Toplevel;
  (void)Width;
  (void)Height;
  return false;
#endif
}

}  // namespace ui::gtk
