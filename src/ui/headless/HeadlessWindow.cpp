// Top-level windows in memory: visibility, minimized state, activation and bounds, with
// no frame (the outer bounds are the client area).
#include <algorithm>

#include "ui/headless/HeadlessWindows.h"

namespace ui::headless {

THeadlessWindow::THeadlessWindow(THeadlessWindowSystem& system, TForm& form)
    : System(system), Form(form), Caption(form.Caption()), Outer(form.BoundsRect()),
      HasIcon(form.Icon() != nullptr) {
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
  if (Form.Position() != poScreenCenter) return;
  TRect work{0, 0, 1920, 1080};
  const auto& monitors = System.MonitorList;
  auto primary = std::find_if(monitors.begin(), monitors.end(), [](const TMonitor& m) { return m.Primary; });
  if (primary != monitors.end()) work = primary->WorkareaRect;
  else if (!monitors.empty()) work = monitors.front().WorkareaRect;
  Outer = ui::Bounds(work.Left + (work.Width() - Outer.Width()) / 2,
                 work.Top + (work.Height() - Outer.Height()) / 2, Outer.Width(), Outer.Height());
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
