// How a window's pixels reach the screen. No window keeps a buffer of its own size: a paint
// composes each part being repainted a block of rows at a time in one arena the whole
// process shares (paints come one after another), and the block goes to the X server from
// there. The arena is shared memory the server reads itself (MIT-SHM) where it offers it,
// plain memory sent in the request otherwise (a remote display), and plain memory that
// Cairo copies from where the part goes through GTK's paint cycle (exposes, Wayland).
//
// Parts the program asks to repaint (the ring's moving end, the digits, a control's hover)
// go straight onto the X window with one image request per block, where GTK's own paint
// cycle would make a server-side buffer for the region, copy into it and free it each
// frame. Only where the bytes can go as they are: X11, a 24-bit true-colour visual whose
// pixels are the blocks' BGRX, the client area filling the whole X window.
#pragma once
#include <cairo.h>
#include <gtk/gtk.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Types.h"

namespace ui::gtk {

// One block of the arena: Width x Rows BGRX pixels, rows Width * 4 bytes apart, composed for
// the client rectangle {Left, Top, Left + Width, Top + Rows}.
struct TPaintBlock {
  uint8_t* Pixels = nullptr;  // not owned: inside the arena
  int Left = 0, Top = 0, Width = 0, Rows = 0;
  TRect Rect() const { return {Left, Top, Left + Width, Top + Rows}; }
};

// A Cairo image surface over a block, whose user space is the window's client space (its
// device offset puts the block's first pixel at (Left, Top)); a context on it. Made for one
// block and dropped before the block's memory is used again.
class TBlockSurface {
 public:
  explicit TBlockSurface(const TPaintBlock& Block);
  ~TBlockSurface();
  TBlockSurface(const TBlockSurface&) = delete;
  TBlockSurface& operator=(const TBlockSurface&) = delete;
  bool Ok() const { return surface_ != nullptr; }
  const TPaintBlock& Block() const { return block_; }
  cairo_surface_t* Surface() const { return surface_; }
  cairo_t* Context() const { return cr_; }

 private:
  TPaintBlock block_;
  cairo_surface_t* surface_ = nullptr;  // owned
  cairo_t* cr_ = nullptr;               // owned
};

class TX11Presenter {
 public:
  // The arena's size: a frame's parts (the ring's end and the digits, about 190 KB on a
  // 1080p break window) twice over, or 68 rows of a 1920-pixel window. Filling it costs one
  // round trip (the server must have read the blocks before they are written again): about
  // one a second in a break on two monitors (a smaller arena saves its memory but wakes the
  // program and the server more often).
  static constexpr size_t kBytes = size_t(512) << 10;

  // The process's one presenter.
  static TX11Presenter& Shared();
  ~TX11Presenter();
  TX11Presenter(const TX11Presenter&) = delete;
  TX11Presenter& operator=(const TX11Presenter&) = delete;

  // Whether parts of area's window can be put directly now: the window is on the screen
  // and area covers all of it.
  static bool Usable(GtkWidget* Toplevel, GtkWidget* Area);

  // The next block for the rows of R from R.Top on (as many as the arena holds at R's width,
  // at least one), for a part of toplevel that goes straight to its X window or through
  // Cairo. Memory the server may still be reading is waited for first. An empty block when
  // no memory can be had.
  TPaintBlock Reserve(GtkWidget* Toplevel, const TRect& R);
  // Puts a block composed for toplevel straight onto its X window at the block's place.
  void Put(GtkWidget* Toplevel, const TPaintBlock& Block);
  // Sends what Put queued.
  void Flush(GtkWidget* Toplevel);
  // Gives the arena back to the system (a later Reserve makes it again), once the server
  // has read it.
  void Release();

  // Whether the blocks go through shared memory (known after the first straight Reserve).
  bool SharedMemory() const { return shm_; }
  // The blocks every presenter of the process has put so far: a check that repaints went
  // this way and not through GTK's paint cycle reads it.
  static uint64_t PartsPut() { return partsPut_; }
  // toplevel's X window's pixels from (0, 0), width x height device pixels, as the screen
  // shows them, one 0xRRGGBB word each, rows top down; false where they cannot be read
  // (not on X11, not viewable, another visual than Usable accepts, off the window).
  static bool ReadBack(GtkWidget* Toplevel, int Width, int Height, std::vector<uint32_t>& Out);

 private:
  TX11Presenter() = default;
  // Makes the arena for display (null: plain memory); false when nothing can be had.
  bool MakeArena(void* Disp);
  void FreeArena();
  // Waits until the server has read every block put so far.
  void Settle();

  void* display_ = nullptr;   // not owned: the X display the arena and gc_ belong to
  void* gc_ = nullptr;        // owned: an X GC, made on first use
  uint8_t* memory_ = nullptr; // owned: the arena (shared memory or malloc'd)
  bool shm_ = false;          // memory_ is a shared-memory segment the server has attached
  unsigned long shmSeg_ = 0;  // the server's id for it
  int shmId_ = -1;
  size_t used_ = 0;           // bytes of the arena handed out since the last Settle
  bool unread_ = false;       // blocks were put that the server may not have read yet
  void* formatDisplay_ = nullptr;  // not owned: the display wideFormat_ was read for
  bool wideFormat_ = false;        // its depth-24 pixels take four bytes in an image
  static inline uint64_t partsPut_ = 0;  // only the GTK thread puts
};

}  // namespace ui::gtk
