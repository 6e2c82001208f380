// The installed backend and the globals that live exactly as long as it: Application and
// Screen. Also the window system's default memory target and the text-measuring canvas.
#include "ui/Backend.h"

#include <stdexcept>

#include "ui/Forms.h"
#include "ui/Internal.h"

namespace ui {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

// The installed parts. Its end at program exit also counts as "no backend any more" for a
// finalizer of another module that runs later.
struct TInstalled {
  TBackend parts;
  bool installed = false;
  // In the reverse of the declared order, as the destructor would.
  void Clear() {
    installed = false;
    parts.WindowSystem.reset();
    parts.Instance.reset();
    parts.Context.reset();
    parts.KeyboardFilter.reset();
    parts.Registry.reset();
    parts.Shell.reset();
    parts.Environment.reset();
    parts.Files.reset();
    parts.Clock.reset();
  }
  ~TInstalled() { Clear(); }
};
TInstalled g_backend;
std::unique_ptr<ICanvasTarget> g_measureTarget;  // made by the window system

}  // namespace

bool TBackend::Empty() const {
  return !Clock && !Files && !Environment && !Shell && !Registry && !KeyboardFilter &&
         !Context && !Instance && !WindowSystem;
}

bool TBackend::Complete() const { return Clock && Files && Environment && Shell && WindowSystem; }

std::unique_ptr<ICanvasTarget> IWindowSystem::CreateMemoryTarget(uint8_t* Bgrx, int Width,
                                                                 int Height) {
  return std::make_unique<TMemoryCanvasTarget>(Bgrx, Width, Height);
}

void SetBackend(TBackend Backend) {
  if (!Backend.Empty() && !Backend.Complete())
    throw std::invalid_argument(
        "a toolkit backend needs a clock, files, an environment, a shell and a window system");
  // The application goes first, while the old backend can still destroy native parts.
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
  detail::ResetMeasuringCanvas();
  g_backend.Clear();
  if (Backend.Empty()) return;
  g_backend.parts = std::move(Backend);
  g_backend.installed = true;
  Screen = new TScreen;
  Application = new TApplication;
}

TBackend& Backend() {
  if (!g_backend.installed) throw std::logic_error("no toolkit backend installed");
  return g_backend.parts;
}

bool HasBackend() { return g_backend.installed; }

TCanvas& detail::IdleCanvas(std::unique_ptr<TCanvas>& Slot, const TFont& Font) {
  if (!g_measureTarget) g_measureTarget = Backend().WindowSystem->CreateMemoryTarget(nullptr, 0, 0);
  if (!Slot) {
    Slot = std::make_unique<TCanvas>(g_measureTarget.get(), TPoint{0, 0}, TRect{});
    Slot->Font = Font;
  }
  return *Slot;
}

void detail::ResetMeasuringCanvas() { g_measureTarget.reset(); }

}  // namespace ui
