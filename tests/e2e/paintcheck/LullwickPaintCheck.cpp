// Break windows on the real Win32 paint path, checked against a whole repaint. One break
// window per monitor counts down a one-minute break from 28.5 s in, so that a few seconds
// hold many frames (eight a second at this pace), digits changing every second, the tip
// changing at 30 s, and an Esc armed and running out. Every frame reaches the screen as the
// program's frames do: the window's update region, painted rectangle by rectangle through
// the band buffer. Then the clocks stop, each window's screen is read back, and the same
// frame is painted whole, in two halves (each a partial paint, so it draws the frame on
// screen rather than a new one), through the same band buffer onto a memory DC. The screens
// must match pixel for pixel.
//
// The command line is the report's path; the report (key=value lines) tells the harness the
// ticks seen, the pixels the frames changed on screen and the first mismatch, if any. The
// exit code is 0 when every window matched and its screen changed between frames.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "break/uBreak.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Program.h"
#include "ui/Services.h"
#include "ui/win32/WinApi.h"
#include "ui/win32/WinCanvas.h"
#include "ui/win32/WinWindow.h"

using namespace ui;

namespace {

std::string gReportPath;
std::vector<std::string> gReport;

void Report(const std::string& line) {
  gReport.push_back(line);
  if (FILE* f = std::fopen(gReportPath.c_str(), "wb")) {
    for (const std::string& l : gReport) std::fprintf(f, "%s\n", l.c_str());
    std::fclose(f);
  }
}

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
  uint32_t At(int x, int y) const { return Bits[size_t(y) * W + x] & 0xFFFFFF; }
};

// The window's client pixels as the screen shows them.
std::unique_ptr<TPixels> ReadScreen(HWND hwnd, int w, int h) {
  HDC dc = GetDC(hwnd);
  auto p = std::make_unique<TPixels>(dc, w, h);
  if (p->Ok()) BitBlt(p->Dc, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ReleaseDC(hwnd, dc);
  return p->Ok() ? std::move(p) : nullptr;
}

struct TChecked {
  TBreakForm* Form = nullptr;
  HWND Hwnd = nullptr;
  int Ticks = 0;
  std::unique_ptr<TPixels> Early;  // the screen after the first frames
};

}  // namespace

int ProgramMain() {
  const std::vector<std::string> args = CommandLineArgs();
  if (args.empty()) return 2;
  gReportPath = args[0];
  Application->Name = "LullwickPaintCheck";
  Application->SetTitle("Lullwick Paint Check");

  constexpr int kTotal = 60;
  const TDateTime end = Now() + SecondsToDays(kTotal - 28.5);
  std::vector<TChecked> windows;
  for (const TMonitor& m : Screen->Monitors()) {
    auto* f = new TBreakForm(Application, m, m.Primary);
    f->AllowSkip = true;
    f->StartCountdown(kTotal, end);
    f->Show();
    windows.push_back({f, nullptr, 0, nullptr});
  }
  for (TChecked& c : windows) {
    // Each window is found by its place: the one whose rectangle is the form's bounds.
    for (HWND h = FindWindowExW(nullptr, nullptr, L"LullwickPaintCheck.Popup", nullptr); h;
         h = FindWindowExW(nullptr, h, L"LullwickPaintCheck.Popup", nullptr)) {
      RECT r{};
      GetWindowRect(h, &r);
      const TRect b = c.Form->BoundsRect();
      if (r.left == b.Left && r.top == b.Top && r.right == b.Right && r.bottom == b.Bottom) c.Hwnd = h;
    }
    TChecked* self = &c;
    TNotifyEvent tick = c.Form->Clock->OnTimer;
    c.Form->Clock->OnTimer = [self, tick](TObject* s) {
      ++self->Ticks;
      tick(s);
    };
  }

  const uint64_t start = ui::GetTickCount64();
  int exitCode = 1;
  bool escPressed = false, early = false;
  auto* step = new TTimer(Application);
  step->SetInterval(50);
  step->OnTimer = [&](TObject*) {
    const double t = double(ui::GetTickCount64() - start) / 1000.0;
    if (!early && t >= 0.6) {
      early = true;
      for (TChecked& c : windows) {
        UpdateWindow(c.Hwnd);
        c.Early = ReadScreen(c.Hwnd, c.Form->ClientWidth(), c.Form->ClientHeight());
      }
    }
    if (!escPressed && t >= 0.9) {
      escPressed = true;  // the hint turns amber for three seconds
      for (TChecked& c : windows) {
        TKey key = kKeyEscape;
        c.Form->BreakKeyDown(c.Form, key, 0);
      }
    }
    if (t < 4.6) return;
    step->SetEnabled(false);
    bool allMatch = true;
    for (size_t i = 0; i < windows.size(); ++i) {
      TChecked& c = windows[i];
      c.Form->Clock->SetEnabled(false);
      UpdateWindow(c.Hwnd);  // whatever the last frame asked for is on screen
      const int W = c.Form->ClientWidth(), H = c.Form->ClientHeight();
      const std::string n = "window" + std::to_string(i + 1);
      std::unique_ptr<TPixels> screen = ReadScreen(c.Hwnd, W, H);
      HDC dc = GetDC(c.Hwnd);
      TPixels whole(dc, W, H);
      ReleaseDC(c.Hwnd, dc);
      bool painted = screen && c.Early && whole.Ok() &&
                     win32::PaintThroughBand(whole.Dc, {0, 0, W, H / 2}, *c.Form) &&
                     win32::PaintThroughBand(whole.Dc, {0, H / 2, W, H}, *c.Form);
      std::string mismatch = painted ? "none" : "not painted";
      long changed = 0;
      for (int y = 0; painted && y < H; ++y)
        for (int x = 0; x < W; ++x) {
          if (screen->At(x, y) != c.Early->At(x, y)) ++changed;
          if (mismatch == "none" && screen->At(x, y) != whole.At(x, y)) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%d,%d screen %06x whole %06x", x, y,
                          unsigned(screen->At(x, y)), unsigned(whole.At(x, y)));
            mismatch = buf;
          }
        }
      Report(n + "_size=" + std::to_string(W) + "x" + std::to_string(H));
      Report(n + "_ticks=" + std::to_string(c.Ticks));
      Report(n + "_changed=" + std::to_string(changed));
      Report(n + "_mismatch=" + mismatch);
      allMatch = allMatch && mismatch == "none" && changed > 0;
    }
    exitCode = allMatch ? 0 : 1;
    Report("done=1");
    Application->Terminate();
  };
  Application->Run();
  return exitCode;
}
