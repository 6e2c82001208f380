// The drawn icon handed to the tray, the window and the application; from here on the
// tray icon is visible for the life of the program.
#include "app/uAppIcon.h"
#include "app/uMain.h"

void TMainForm::BuildAppIcon() {
  const ui::TRgba16Image icon = ComputeAppIcon();
  TrayIcon->SetIcon(icon);
  SetIcon(icon);
  ui::Application->SetIcon(icon);
  TrayIcon->SetVisible(true);
}
