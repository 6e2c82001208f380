// Top-level windows in memory: visibility, minimized state, activation and bounds, with
// no frame (the outer bounds are the client area).
#include <algorithm>
#include <optional>

#include "ui/headless/HeadlessWindows.h"

namespace ui::headless {

THeadlessWindow::THeadlessWindow(THeadlessWindowSystem& OwnerSystem, TForm& OwnerForm, const TWindowParams& Params)
    : System(OwnerSystem), Form(OwnerForm), Caption(Params.Caption), Style(Params.Style), Outer(Params.Bounds),
      HasIcon(Params.Icon != nullptr) {
  // The system's list holds a plain pointer, which the destructor must take out again.
  System.WindowList.push_back(this);
}

THeadlessWindow::~THeadlessWindow() {
  auto& list = System.WindowList;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The pointer is cleared directly and not through SetActive, so the form gets no focus calls
  // while its window is being destroyed.
  if (System.ActiveWin == this) System.ActiveWin = nullptr;
}

void THeadlessWindow::SetClientSize(TSize Client) {
  Outer = ui::Bounds(Outer.Left, Outer.Top, Client.Width, Client.Height);
}

bool THeadlessWindow::IsActive() const { return System.ActiveWin == this; }

// A hidden or minimized window is left as it is, so callers set Visible and Minimized before they
// call this.
void THeadlessWindow::Activate() {
  if (Visible && !Minimized) System.SetActive(this);
}

void THeadlessWindow::CentreOnFirstShow() {
  if (ShownOnce) return;
  // Set before the position is looked at, so a window first shown under another style is not
  // centred later if its style changes.
  ShownOnce = true;
  if (Style.Position != poScreenCenter) return;
  const std::optional<TPoint> at = ScreenCentre(System.MonitorList, {Outer.Width(), Outer.Height()});
  if (!at) return;
  Outer = ui::Bounds(at->X, at->Y, Outer.Width(), Outer.Height());
  Centered = true;
}

void THeadlessWindow::Show(TWindowState State) {
  CentreOnFirstShow();
  Visible = true;
  // Both flags are settled before activation changes, since SetActive calls into the forms, whose
  // handlers may ask for them.
  Minimized = State == wsMinimized;
  if (Minimized) {
    if (System.ActiveWin == this) System.SetActive(nullptr);
  } else {
    Activate();
  }
}

void THeadlessWindow::Hide() {
  // Cleared first, so that a focus handler sees the window as hidden and an Activate from inside
  // it does nothing.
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
  // On a hidden window this is the only effect, because Activate refuses a window that is not
  // visible.
  Minimized = false;
  Activate();
}

}  // namespace ui::headless
