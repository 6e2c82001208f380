// Break windows on the real Win32 paint path, checked against a whole repaint (the run is
// PaintCheckRun.h's). Every frame reaches the screen as the program's frames do: the parts
// it asks for, painted at the end of the wake-up rectangle by rectangle through the band
// buffer onto the window's own DC, and what the system asks for as WM_PAINT (eight frames a
// second at this pace). Each window's screen is read back from the window's DC,
// and the same frame is painted whole, in two halves (each a partial paint, so it draws the
// frame on screen rather than a new one), through the same band buffer onto a memory DC.
//
// The command line is the report's path.
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/paintcheck/PaintCheckRun.h"
#include "ui/Program.h"
#include "ui/win32/WinApi.h"
#include "ui/win32/WinCanvas.h"
#include "ui/win32/WinWindow.h"

using namespace ui;

namespace {

// A top-down 32-bit DIB section selected into a memory DC.
struct TPixels {
  int W = 0, H = 0;
  HDC Dc = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Old = nullptr;
  uint32_t* Bits = nullptr;
  TPixels(HDC reference, int w, int h) : W(w), H(h) {
    const BITMAPINFO bmi = ui::win32::TopDownBgrxInfo(w, h);
    void* bits = nullptr;
    Dc = CreateCompatibleDC(reference);
    Bitmap = CreateDIBSection(reference, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    Bits = static_cast<uint32_t*>(bits);
    if (Dc && Bitmap) Old = SelectObject(Dc, Bitmap);
  }
  ~TPixels() {
    if (Dc && Old) SelectObject(Dc, Old);
    if (Bitmap) DeleteObject(Bitmap);
    if (Dc) DeleteDC(Dc);
  }
  bool Ok() const { return Dc && Bitmap && Bits; }
  std::vector<uint32_t> Words() const {
    std::vector<uint32_t> words(Bits, Bits + size_t(W) * H);
    for (uint32_t& w : words) w &= 0xFFFFFF;
    return words;
  }
};

class TWinScreen : public paintcheck::IScreen {
 public:
  std::vector<uint32_t> Read(TBreakForm& form) override {
    HWND hwnd = Find(form);
    HDC dc = GetDC(hwnd);
    TPixels p(dc, form.ClientWidth(), form.ClientHeight());
    if (p.Ok()) BitBlt(p.Dc, 0, 0, p.W, p.H, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
    return p.Ok() ? p.Words() : std::vector<uint32_t>{};
  }
  std::vector<uint32_t> PaintWhole(TBreakForm& form) override {
    const int W = form.ClientWidth(), H = form.ClientHeight();
    HWND hwnd = Find(form);
    HDC dc = GetDC(hwnd);
    TPixels whole(dc, W, H);
    ReleaseDC(hwnd, dc);
    const bool painted = whole.Ok() && win32::PaintThroughBand(whole.Dc, {0, 0, W, H / 2}, form) &&
                         win32::PaintThroughBand(whole.Dc, {0, H / 2, W, H}, form);
    return painted ? whole.Words() : std::vector<uint32_t>{};
  }
  // A frame's parts reach the screen at the end of the wake-up that asked for them; the run
  // reads from inside a timer's tick, which may have come in the same wake-up as a frame's
  // (its parts kept, the screen one frame behind): they are painted first, as that end
  // would, and then whatever the system still has for WM_PAINT.
  void Flush(TBreakForm& form) override {
    if (auto* w = static_cast<win32::TWin32Window*>(form.Native())) w->FlushInvalidation();
    UpdateWindow(Find(form));
  }

 private:
  // A form's window is found by its place: the one whose rectangle is the form's bounds.
  static HWND Find(TBreakForm& form) {
    const TRect b = form.BoundsRect();
    for (HWND h = FindWindowExW(nullptr, nullptr, L"LullwickPaintCheck.Popup", nullptr); h;
         h = FindWindowExW(nullptr, h, L"LullwickPaintCheck.Popup", nullptr)) {
      RECT r{};
      GetWindowRect(h, &r);
      if (r.left == b.Left && r.top == b.Top && r.right == b.Right && r.bottom == b.Bottom) return h;
    }
    return nullptr;
  }
};

}  // namespace

int ProgramMain() {
  const std::vector<std::string> args = CommandLineArgs();
  if (args.empty()) return 2;
  TWinScreen screen;
  return paintcheck::Run(args[0], screen, {0.6, 0.9, 4.6, 4.6});
}
