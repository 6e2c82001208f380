// Break windows on the real GTK paint path, checked against a whole repaint. One break
// window per monitor counts down a one-minute break from 28.5 s in, so that a few seconds
// hold many frames, digits changing every second, the tip changing at 30 s, and an Esc
// armed and running out. Every frame reaches the screen as the program's frames do: the
// parts the form asks for, painted into the window's back buffer and put straight onto the
// X window. Then the clocks stop, each window's pixels are read back from the X server, and
// the same frame is painted whole, in two halves (each a partial paint, so it draws the
// frame on screen rather than a new one), into a fresh back buffer through the same canvas.
// The screens must match pixel for pixel.
//
// The command line is the report's path; the report (key=value lines) tells the harness the
// ticks seen, the parts put straight onto X windows, the pixels the frames changed on
// screen and the first mismatch, if any. The exit code is 0 when every window matched, its
// screen changed between frames and the straight path carried the frames.
#include <cstdio>
#include <string>
#include <vector>

#include "break/uBreak.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Program.h"
#include "ui/Services.h"
#include "ui/gtk/GtkCanvas.h"
#include "ui/gtk/GtkPresent.h"
#include "ui/gtk/GtkWindow.h"
#include "ui/gtk/GtkWindowSystem.h"

using namespace ui;
using ui::gtk::TX11Presenter;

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

struct TChecked {
  TBreakForm* Form = nullptr;
  gtk::TGtkWindow* Native = nullptr;
  int Ticks = 0;
  std::vector<uint32_t> Early;  // the screen after the first frames
};

std::vector<uint32_t> ReadScreen(const TChecked& c) {
  std::vector<uint32_t> pixels;
  if (c.Native)
    TX11Presenter::ReadBack(GTK_WIDGET(c.Native->Window()), c.Form->ClientWidth(), c.Form->ClientHeight(),
                            pixels);
  return pixels;
}

// The shown frame painted whole into a buffer of its own, as 0xRRGGBB words.
std::vector<uint32_t> PaintWhole(TBreakForm& form) {
  const int W = form.ClientWidth(), H = form.ClientHeight();
  gtk::TBackBuffer buffer;
  if (!buffer.Prepare(W, H)) return {};
  for (const TRect& half : {TRect{0, 0, W, H / 2}, TRect{0, H / 2, W, H}}) {
    gtk::TGtkCanvasTarget target(buffer, gtk::Gtk().Text());
    target.SetClip(half);
    form.HandlePaint(target, half);
  }
  const int stride = cairo_image_surface_get_stride(buffer.Surface());
  std::vector<uint32_t> pixels(size_t(W) * H);
  for (int y = 0; y < H; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(buffer.Pixels() + size_t(y) * stride);
    for (int x = 0; x < W; ++x) pixels[size_t(y) * W + x] = row[x] & 0xFFFFFF;
  }
  return pixels;
}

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
    windows.push_back({f, dynamic_cast<gtk::TGtkWindow*>(f->Native()), 0, {}});
  }
  for (TChecked& c : windows) {
    TChecked* self = &c;
    TNotifyEvent tick = c.Form->Clock->OnTimer;
    c.Form->Clock->OnTimer = [self, tick](TObject* s) {
      ++self->Ticks;
      tick(s);
    };
  }

  const uint64_t start = ui::GetTickCount64();
  int exitCode = 1;
  bool escPressed = false, early = false, stopped = false;
  uint64_t partsBefore = 0;
  auto* step = new TTimer(Application);
  step->SetInterval(50);
  step->OnTimer = [&](TObject*) {
    const double t = double(ui::GetTickCount64() - start) / 1000.0;
    if (!early && t >= 0.8) {
      // The windows are up and painted whole once by now; from here on only parts come.
      early = true;
      partsBefore = TX11Presenter::PartsPut();
      for (TChecked& c : windows) c.Early = ReadScreen(c);
    }
    if (!escPressed && t >= 1.0) {
      escPressed = true;  // the hint turns amber for three seconds
      for (TChecked& c : windows) {
        TKey key = kKeyEscape;
        c.Form->BreakKeyDown(c.Form, key, 0);
      }
    }
    if (!stopped && t >= 4.6) {
      // Whatever the last frames asked for reaches the screen before it is read.
      stopped = true;
      for (TChecked& c : windows) c.Form->Clock->SetEnabled(false);
      return;
    }
    if (!stopped || t < 5.0) return;
    step->SetEnabled(false);
    const uint64_t parts = TX11Presenter::PartsPut() - partsBefore;
    Report("parts_put=" + std::to_string(parts));
    bool allMatch = parts > 0;
    for (size_t i = 0; i < windows.size(); ++i) {
      TChecked& c = windows[i];
      const int W = c.Form->ClientWidth(), H = c.Form->ClientHeight();
      const std::string n = "window" + std::to_string(i + 1);
      const std::vector<uint32_t> screen = ReadScreen(c);
      const std::vector<uint32_t> whole = PaintWhole(*c.Form);
      const size_t count = size_t(W) * H;
      const bool painted = count > 0 && screen.size() == count && c.Early.size() == count && whole.size() == count;
      std::string mismatch = painted ? "none" : "not read";
      long changed = 0;
      for (size_t k = 0; painted && k < count; ++k) {
        if (screen[k] != c.Early[k]) ++changed;
        if (mismatch == "none" && screen[k] != whole[k]) {
          char buf[96];
          std::snprintf(buf, sizeof buf, "%d,%d screen %06x whole %06x", int(k % W), int(k / W),
                        unsigned(screen[k]), unsigned(whole[k]));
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
