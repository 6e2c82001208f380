// A form's native window: a GtkWindow with one drawing area as its client area. Styles come
// from the form's style value; the drawing area's "draw" paints the form into the back
// buffer and copies it out; input events become the form's Handle* calls.
#pragma once
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "ui/BackendWindows.h"
#include "ui/Display.h"
#include "ui/gtk/GtkCanvas.h"
#include "ui/gtk/GtkPresent.h"

namespace ui::gtk {

class TGtkWindow : public INativeWindow {
 public:
  TGtkWindow(TForm& Form, const TWindowParams& Params);
  ~TGtkWindow() override;

  void SetCaption(const std::string& Text) override;
  void ApplyStyle(const TWindowStyle& Style) override;
  void SetBounds(const TRect& Outer) override;
  void SetClientSize(TSize Client) override;
  TRect Bounds() const override;
  TSize ClientSize() const override;
  void SetIcon(const TRgba16Image& Icon) override;
  void Show(TWindowState State) override;
  void Hide() override;
  void ShowOnTop() override;
  void BringToFront() override;
  void Minimize() override;
  void Restore() override;
  bool IsVisible() const override;
  bool IsActive() const override;
  bool IsMinimized() const override { return minimized_; }
  void Invalidate() override;
  void InvalidateRect(const TRect& R, bool Erase) override;
  void NotifyAccessible(TAccEvent Event, TAccId Id) override;

  GtkWindow* Window() const { return window_; }
  TForm& Form() const { return form_; }
  // The application's icon changed: shown unless the form has one of its own.
  void UseApplicationIcon();
  // A key event after the keyboard filters let it through (or with none installed).
  bool DeliverKey(const GdkEventKey& Event);
  // The window lost the mouse (another window's grab, a modal box): a press in progress
  // ends without its release.
  void MouseLost();

 private:
  static gboolean OnDraw(GtkWidget*, cairo_t* Cr, gpointer Self);
  static gboolean IconifyCallback(gpointer Self);
  static void OnSizeAllocate(GtkWidget*, GdkRectangle*, gpointer Self);
  static gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer Self);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer Self);
  static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* E, gpointer Self);
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* E, gpointer Self);
  static gboolean OnKeyRelease(GtkWidget*, GdkEventKey* E, gpointer Self);
  static gboolean OnButtonPress(GtkWidget*, GdkEventButton* E, gpointer Self);
  static gboolean OnButtonRelease(GtkWidget*, GdkEventButton* E, gpointer Self);
  static gboolean OnMotion(GtkWidget*, GdkEventMotion* E, gpointer Self);
  static gboolean OnLeave(GtkWidget*, GdkEventCrossing* E, gpointer Self);
  static gboolean OnScroll(GtkWidget*, GdkEventScroll* E, gpointer Self);
  static gboolean OnGrabBroken(GtkWidget*, GdkEvent*, gpointer Self);
  static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer Self);
  static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer Self);
  static void OnDestroy(GtkWidget*, gpointer Self);

  static void OnInvalidate(GdkWindow* Window, cairo_region_t* Region);
  void Paint(cairo_t* Cr);
  // Paints the client rectangle of block into it.
  void PaintBlock(TBlockSurface& Block);
  // The parts asked for since the last present, painted and put on the screen at once.
  static gboolean PresentCallback(gpointer Self);
  // Shows the window iconic, after the handler that asked (see Show).
  static gboolean IconicShowCallback(gpointer Self);
  bool CancelIconicShow();  // true when an iconic show was waiting
  void PresentPending();
  // GTK's paint cycle repaints R (device pixels) at its next frame.
  void QueueDraw(const TRect& R);
  void ApplyFrame();  // border, icons, z-order band and task bar from style_
  void ReportBounds();
  // Moves the window, with this frame around its client area, to the work area's middle.
  void Centre(TSize Client, const TFrameExtents& Frame);
  void UpdatePointer(TPoint Client);
  TPoint ClientPoint(double X, double Y) const;
  // The monitor whose bounds this window covers exactly, or -1.
  int CoveredMonitor() const;

  TForm& form_;  // not owned; it owns this
  TWindowStyle style_;
  GtkWindow* window_ = nullptr;    // owned: destroyed by the destructor
  GtkWidget* area_ = nullptr;      // owned by window_
  std::vector<TRect> pending_;     // device pixels, waiting for the present
  cairo_region_t* invalid_ = nullptr;  // owned: invalidated by GTK since the last paint (X11)
  guint presentSource_ = 0;
  guint iconicShow_ = 0;           // an iconic show waiting for the handler's end
  TRect requested_{};              // the outer bounds last asked for (device pixels)
  bool shownOnce_ = false;
  bool recentre_ = false;          // centred with an estimated frame: again with its own
  TFrameExtents centredWith_{};
  bool iconifyOnMap_ = false;      // minimized once on the screen (Wayland)
  guint iconifySource_ = 0;        // that minimize, after the first frame
  bool cover_ = false;             // covers a monitor above everything (GtkCovers.h)
  bool minimized_ = false;
  bool ownIcon_ = false;
  bool destroying_ = false;
  bool swallowRelease_ = false;
  int buttonsDown_ = 0;
  bool handCursor_ = false;
  std::string hint_;
};

}  // namespace ui::gtk
