// A form's native window: styles from the form's style value, the repaint of what the system
// asks for (composed off screen a band of rows at a time for a double-buffered form), and
// the translation of window messages into the form's Handle* entry points.
#pragma once
#include "ui/win32/WinApi.h"

#include <memory>
#include <string>
#include <vector>

#include "ui/BackendWindows.h"
#include "ui/win32/WinAccessible.h"
#include "ui/win32/WinHandles.h"

namespace ui::win32 {

// The off-screen rows a double-buffered paint is composed in, one buffer for every window
// (paints come one at a time): a 32-bit DIB of at most kBytes, as wide as the widest
// repaint so far. A repaint taller than it holds is composed a band of rows at a time, each
// band copied to the window whole, so the screen never shows a half-drawn band and no
// window needs a buffer of its own size.
class TBandBuffer {
 public:
  static constexpr int kBytes = 1 << 20;
  ~TBandBuffer() { Reset(); }
  // A DC whose bitmap holds at least width pixels a row; null when the system refuses.
  HDC Prepare(HDC Reference, int Width);
  int Rows() const { return rows_; }  // rows a band may have
  void Reset();

 private:
  TMemoryDc dc_;
  TBitmapHandle bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  int width_ = 0, rows_ = 0;
};

// Outer minus client size of a window of this style at Ppi pixels per inch.
TSize FrameSizeOf(const TWindowStyle& Style, int Ppi);

// Paints the client rectangle R of form onto Dc (client coordinates) through the window
// system's band buffer, band by band: what a double-buffered window's paint does for each
// rectangle of its update region. False when the buffer cannot be made.
bool PaintThroughBand(HDC Dc, const TRect& R, TForm& Form);

class TWin32Window : public INativeWindow {
 public:
  // Creates the window (hidden); throws when refused.
  TWin32Window(TForm& Form, const TWindowParams& Params);
  ~TWin32Window() override;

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
  bool IsMinimized() const override;
  void Invalidate() override;
  // Parts asked for while a message or a timer's tick is handled are kept and painted when
  // it is done (FlushInvalidation), all at once and in the frame the form shows then.
  void InvalidateRect(const TRect& R, bool Erase) override;
  // Paints the parts kept since the last flush: straight onto the window's own DC through
  // the band buffer for a double-buffered window on the screen, else as the system's update
  // region (WM_PAINT).
  void FlushInvalidation();
  bool InvalidationPending() const { return !pending_.empty(); }
  void KeyboardCuesShown() override;
  void NotifyAccessible(TAccEvent Event, TAccId Id) override;
  void SetSystemMenuCommand(const std::string& Caption) override;

  HWND Handle() const { return hwnd_; }
  // Shows the application's icon unless the form has one of its own.
  void UseApplicationIcon();

 private:
  static LRESULT CALLBACK WndProc(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT OnMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
  void Paint();
  // One rectangle of the update (client coordinates), through the band buffer.
  void PaintBuffered(HDC Dc, const TRect& R);
  void PaintDirect(HDC Dc, const TRect& R);
  void ReportBounds();
  void UpdateHint(TPoint Client);
  void ForceForeground();
  TShiftState KeyShift() const;
  TShiftState MouseShift(WPARAM Keys) const;
  void ButtonDown(TMouseButton B, WPARAM WParam, LPARAM LParam);
  void ButtonUp(TMouseButton B, WPARAM WParam, LPARAM LParam);

  TForm& form_;              // not owned; it owns this
  TWindowStyle style_;
  HWND hwnd_ = nullptr;      // owned: destroyed by the destructor
  HDC ownDc_ = nullptr;      // the window's own DC (CS_OWNDC): valid as long as the window
  std::vector<TRect> pending_;  // parts asked for and not painted yet (client coordinates)
  bool pendingErase_ = false;
  bool paintedOnce_ = false;    // a WM_PAINT has put the window on the screen
  bool destroying_ = false;  // our own DestroyWindow is running
  bool systemMenuExtra_ = false;  // the extra command and its separator are in the system menu
  bool created_ = false;     // creation finished: bound changes reach the form from then on
  bool shownOnce_ = false;
  bool trackingLeave_ = false;
  // The window's activation as WM_ACTIVATE last told it: asking the system (GetActiveWindow)
  // is a round trip to the window server under Wine, and the scheduler asks every second.
  bool active_ = false;
  bool releasingCapture_ = false;  // our own ReleaseCapture is running
  bool swallowChar_ = false;  // a consumed key's character message is dropped too
  bool ownIcon_ = false;      // the form set an icon: the application's does not replace it
  int buttonsDown_ = 0;
  TIconHandle iconBig_, iconSmall_;
  TWindow tooltip_;
  std::wstring hintText_;
  // Shared with the accessible objects clients hold; cleared when the window goes.
  std::shared_ptr<TAccessibleRoot> accessible_;
};

}  // namespace ui::win32
