// The platform-free half of the paint checks: break windows on every monitor counting down a
// one-minute break from 28.5 s in, so that a few seconds hold many frames, digits changing
// every second, the tip changing at 30 s, and an Esc armed and running out. After the first
// frames each window's screen is kept; later the clocks stop, and each window's screen is
// compared with the same frame painted whole. A platform says how a screen is read and how
// the whole frame is painted.
//
// The report (key=value lines, rewritten after each line) tells the harness the ticks seen,
// the pixels the frames changed on screen and the first mismatch, if any. The exit code is 0
// when every window matched, its screen changed between frames and the platform's own check
// holds.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "break/uBreak.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Services.h"

namespace paintcheck {

// A platform's side of the check. Pixels are 0xRRGGBB words, rows top first, client-sized;
// an empty vector is a screen that could not be read.
class IScreen {
 public:
  virtual ~IScreen() = default;
  virtual std::vector<uint32_t> Read(TBreakForm& form) = 0;
  // The frame on screen painted whole into a buffer of its own.
  virtual std::vector<uint32_t> PaintWhole(TBreakForm& form) = 0;
  // Brings what the last frame asked for onto the screen.
  virtual void Flush(TBreakForm&) {}
  // When the first frames are kept, and at the end (reporting through report): the
  // platform's own check.
  virtual void Early() {}
  virtual bool Finish(void (*report)(const std::string&)) {
    (void)report;
    return true;
  }
};

// Seconds from the start: when the first screens are kept, Esc is pressed, the clocks stop
// and the screens are read.
struct TTimes {
  double Early, Esc, Stop, Read;
};

namespace detail {
inline std::string gReportPath;
inline std::vector<std::string> gReport;

inline void Report(const std::string& line) {
  gReport.push_back(line);
  if (FILE* f = std::fopen(gReportPath.c_str(), "wb")) {
    for (const std::string& l : gReport) std::fprintf(f, "%s\n", l.c_str());
    std::fclose(f);
  }
}

struct TChecked {
  TBreakForm* Form = nullptr;
  int Ticks = 0;
  std::vector<uint32_t> Early;  // the screen after the first frames
};
}  // namespace detail

inline int Run(const std::string& reportPath, IScreen& screen, const TTimes& times) {
  using namespace ui;
  using detail::Report;
  detail::gReportPath = reportPath;
  Application->Name = "LullwickPaintCheck";
  Application->SetTitle("Lullwick Paint Check");

  constexpr int kTotal = 60;
  const TDateTime end = Now() + SecondsToDays(kTotal - 28.5);
  std::vector<detail::TChecked> windows;
  for (const TMonitor& m : Screen->Monitors()) {
    auto* f = new TBreakForm(Application, m, m.Primary);
    f->AllowSkip = true;
    f->StartCountdown(kTotal, end);
    f->Show();
    windows.push_back({f, 0, {}});
  }
  for (detail::TChecked& c : windows) {
    detail::TChecked* self = &c;
    TNotifyEvent tick = c.Form->Clock->OnTimer;
    c.Form->Clock->OnTimer = [self, tick](TObject* s) {
      ++self->Ticks;
      tick(s);
    };
  }

  const uint64_t start = ui::GetTickCount64();
  int exitCode = 1;
  bool escPressed = false, early = false, stopped = false;
  auto* step = new TTimer(Application);
  step->SetInterval(50);
  step->OnTimer = [&](TObject*) {
    const double t = double(ui::GetTickCount64() - start) / 1000.0;
    if (!early && t >= times.Early) {
      early = true;
      screen.Early();
      for (detail::TChecked& c : windows) {
        screen.Flush(*c.Form);
        c.Early = screen.Read(*c.Form);
      }
    }
    if (!escPressed && t >= times.Esc) {
      escPressed = true;  // the hint turns amber for three seconds
      for (detail::TChecked& c : windows) {
        TKey key = kKeyEscape;
        c.Form->BreakKeyDown(c.Form, key, 0);
      }
    }
    if (!stopped && t >= times.Stop) {
      stopped = true;
      for (detail::TChecked& c : windows) c.Form->Clock->SetEnabled(false);
    }
    if (!stopped || t < times.Read) return;
    step->SetEnabled(false);
    bool allMatch = screen.Finish(&Report);
    for (size_t i = 0; i < windows.size(); ++i) {
      detail::TChecked& c = windows[i];
      screen.Flush(*c.Form);  // whatever the last frame asked for is on screen
      const int W = c.Form->ClientWidth(), H = c.Form->ClientHeight();
      const std::string n = "window" + std::to_string(i + 1);
      const std::vector<uint32_t> shown = screen.Read(*c.Form);
      const std::vector<uint32_t> whole = screen.PaintWhole(*c.Form);
      const size_t count = size_t(W) * H;
      const bool painted =
          count > 0 && shown.size() == count && c.Early.size() == count && whole.size() == count;
      std::string mismatch = painted ? "none" : "not painted";
      long changed = 0;
      for (size_t k = 0; painted && k < count; ++k) {
        if (shown[k] != c.Early[k]) ++changed;
        if (mismatch == "none" && shown[k] != whole[k]) {
          char buf[96];
          std::snprintf(buf, sizeof buf, "%d,%d screen %06x whole %06x", int(k % W), int(k / W),
                        unsigned(shown[k]), unsigned(whole[k]));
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

}  // namespace paintcheck
