// Break windows on the real GTK paint path, checked against a whole repaint (the run is
// PaintCheckRun.h's). Every frame reaches the screen as the program's frames do: the parts
// the form asks for, painted a block of rows at a time and put straight onto the X window.
// Each window's pixels are read back from the X server, and the same frame is painted whole,
// in two halves (each a partial paint, so it draws the frame on screen rather than a new
// one), into a window-sized buffer through the same canvas.
//
// The command line is the report's path; the report also tells the parts put straight onto
// X windows after the first frames, and the check fails when the straight path carried none.
#include <string>
#include <vector>

#include "tests/e2e/paintcheck/PaintCheckRun.h"
#include "ui/Program.h"
#include "ui/gtk/GtkCanvas.h"
#include "ui/gtk/GtkPresent.h"
#include "ui/gtk/GtkWindow.h"
#include "ui/gtk/GtkWindowSystem.h"

using namespace ui;
using ui::gtk::TX11Presenter;

namespace {

class TGtkScreen : public paintcheck::IScreen {
 public:
  std::vector<uint32_t> Read(TBreakForm& form) override {
    std::vector<uint32_t> pixels;
    if (auto* native = dynamic_cast<gtk::TGtkWindow*>(form.Native()))
      TX11Presenter::ReadBack(GTK_WIDGET(native->Window()), form.ClientWidth(), form.ClientHeight(),
                              pixels);
    return pixels;
  }
  std::vector<uint32_t> PaintWhole(TBreakForm& form) override {
    const int W = form.ClientWidth(), H = form.ClientHeight();
    std::vector<uint32_t> pixels(size_t(W) * H);
    {
      gtk::TBlockSurface buffer({reinterpret_cast<uint8_t*>(pixels.data()), 0, 0, W, H});
      if (!buffer.Ok()) return {};
      for (const TRect& half : {TRect{0, 0, W, H / 2}, TRect{0, H / 2, W, H}}) {
        gtk::TGtkCanvasTarget target(buffer, gtk::Gtk().Text());
        target.SetClip(half);
        form.HandlePaint(target, half);
      }
    }
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }
  // The windows are up and painted whole once by now; from here on only parts come.
  void Early() override { partsBefore_ = TX11Presenter::PartsPut(); }
  bool Finish(void (*report)(const std::string&)) override {
    const uint64_t parts = TX11Presenter::PartsPut() - partsBefore_;
    report("parts_put=" + std::to_string(parts));
    return parts > 0;
  }

 private:
  uint64_t partsBefore_ = 0;
};

}  // namespace

int ProgramMain() {
  const std::vector<std::string> args = CommandLineArgs();
  if (args.empty()) return 2;
  TGtkScreen screen;
  // After the clocks stop, a moment for whatever the last frames asked for to reach the
  // screen before it is read.
  return paintcheck::Run(args[0], screen, {0.8, 1.0, 4.6, 5.0});
}

std::string ProgramConsoleText(const std::vector<std::string>&, const std::string&, const std::string&,
                               const std::string&) {
  return {};
}

std::string ProgramNoDisplayText(const std::string&, const std::string&, const std::string&) {
  return "cannot open the display";
}
