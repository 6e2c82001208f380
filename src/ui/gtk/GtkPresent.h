// Putting parts of a window's back buffer straight onto its X window. A repaint the program
// asks for (the ring's moving end, the digits, a control's hover) then costs one image
// request, where GTK's own paint cycle would make a server-side buffer for the region, draw
// the back buffer into it through Cairo, copy it onto the window and free it, each frame.
// Only where the bytes can go as they are: X11, a 24-bit true-colour visual whose pixels
// are the buffer's BGRX, the client area filling the whole X window. Elsewhere (Wayland,
// client-side decorations) GTK's paint cycle does the work.
#pragma once
#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

#include "ui/Types.h"
#include "ui/gtk/GtkCanvas.h"

namespace ui::gtk {

class TX11Presenter {
 public:
  TX11Presenter() = default;
  ~TX11Presenter();
  TX11Presenter(const TX11Presenter&) = delete;
  TX11Presenter& operator=(const TX11Presenter&) = delete;

  // Whether parts of area's window can be put directly now: the window is on the screen
  // and area covers all of it.
  static bool Usable(GtkWidget* toplevel, GtkWidget* area);
  // Puts each part (device pixels, inside the buffer) of buffer on toplevel's X window at
  // the same place. The buffer's Cairo drawing must have been flushed.
  void Put(GtkWidget* toplevel, const TBackBuffer& buffer, const std::vector<TRect>& parts);

  // The parts every presenter of the process has put so far: a check that repaints went
  // this way and not through GTK's paint cycle reads it.
  static uint64_t PartsPut() { return partsPut_; }
  // toplevel's X window's pixels from (0, 0), width x height device pixels, as the screen
  // shows them, one 0xRRGGBB word each, rows top down; false where they cannot be read
  // (not on X11, not viewable, another visual than Usable accepts, off the window).
  static bool ReadBack(GtkWidget* toplevel, int width, int height, std::vector<uint32_t>& out);

 private:
  void* display_ = nullptr;  // not owned: the X display gc_ belongs to
  void* gc_ = nullptr;       // owned: an X GC, made on first use
  static inline uint64_t partsPut_ = 0;  // only the GTK thread puts
};

}  // namespace ui::gtk
