// Top-level windows in memory: visibility, minimized state, activation and bounds, with
// no frame (the outer bounds are the client area).
#include <algorithm>
#include <optional>

#include "ui/headless/HeadlessWindows.h"

namespace ui::headless {

THeadlessWindow::THeadlessWindow(THeadlessWindowSystem& system, TForm& form, const TWindowParams& params)
    : System(system), Form(form), Caption(params.Caption), Style(params.Style), Outer(params.Bounds),
      HasIcon(params.Icon != nullptr) {
  System.WindowList.push_back(this);
}

THeadlessWindow::~THeadlessWindow() {
  auto& list = System.WindowList;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (System.ActiveWin == this) System.ActiveWin = nullptr;
}

void THeadlessWindow::SetClientSize(TSize client) {
  Outer = ui::Bounds(Outer.Left, Outer.Top, client.Width, client.Height);
}

bool THeadlessWindow::IsActive() const { return System.ActiveWin == this; }

void THeadlessWindow::Activate() {
  if (Visible && !Minimized) System.SetActive(this);
}

void THeadlessWindow::CentreOnFirstShow() {
  if (ShownOnce) return;
  ShownOnce = true;
  if (Style.Position != poScreenCenter) return;
  const std::optional<TPoint> at = ScreenCentre(System.MonitorList, {Outer.Width(), Outer.Height()});
  if (!at) return;
  Outer = ui::Bounds(at->X, at->Y, Outer.Width(), Outer.Height());
  Centered = true;
}

void THeadlessWindow::Show(TWindowState state) {
  CentreOnFirstShow();
  Visible = true;
  Minimized = state == wsMinimized;
  if (Minimized) {
    if (System.ActiveWin == this) System.SetActive(nullptr);
  } else {
    Activate();
  }
}

void THeadlessWindow::Hide() {
  Visible = false;
  if (System.ActiveWin == this) System.SetActive(nullptr);
}

void THeadlessWindow::ShowOnTop() {
  CentreOnFirstShow();
  Visible = true;
  Minimized = false;
  Activate();
}

void THeadlessWindow::BringToFront() { Activate(); }

void THeadlessWindow::Minimize() {
  Minimized = true;
  if (System.ActiveWin == this) System.SetActive(nullptr);
}

void THeadlessWindow::Restore() {
  Minimized = false;
  Activate();
}

}  // namespace ui::headless
