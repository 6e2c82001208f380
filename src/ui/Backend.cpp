// The installed backend and the globals that live exactly as long as it: Application and
// Screen. Also the backend's default memory target and the text-measuring canvas.
#include "ui/Backend.h"

#include <stdexcept>

#include "ui/Internal.h"

namespace ui {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {
std::unique_ptr<IBackend> g_backend;
std::unique_ptr<ICanvasTarget> g_measureTarget;  // made by g_backend
}  // namespace

std::unique_ptr<ICanvasTarget> IBackend::CreateMemoryTarget(uint8_t* bgrx, int width, int height) {
  return std::make_unique<TMemoryCanvasTarget>(bgrx, width, height);
}

void SetBackend(std::unique_ptr<IBackend> backend) {
  // The application goes first, while the old backend can still destroy native parts.
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
  detail::ResetMeasuringCanvas();
  g_backend.reset();
  g_backend = std::move(backend);
  if (g_backend) {
    Screen = new TScreen;
    Application = new TApplication;
  }
}

IBackend& Backend() {
  if (!g_backend) throw std::logic_error("no toolkit backend installed");
  return *g_backend;
}

bool HasBackend() { return g_backend != nullptr; }

TCanvas& detail::IdleCanvas(std::unique_ptr<TCanvas>& slot, const TFont& font) {
  if (!g_measureTarget) g_measureTarget = Backend().CreateMemoryTarget(nullptr, 0, 0);
  if (!slot) {
    slot = std::make_unique<TCanvas>(g_measureTarget.get(), TPoint{0, 0}, TRect{});
    slot->Font = font;
  }
  return *slot;
}

void detail::ResetMeasuringCanvas() { g_measureTarget.reset(); }

}  // namespace ui
