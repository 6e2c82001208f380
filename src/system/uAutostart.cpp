// Start with the system through the per-user Run key. Every failure makes the result false;
// TRegistry closes the key when it goes out of scope, on every path.
#include "system/uAutostart.h"

#include "ui/Services.h"

const char* const AutostartKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const AutostartValueName = "Lullwick";

std::string AutostartCommand(const std::string& exePath) {
  return "\"" + exePath + "\" --minimized";
}

bool IsAutostartEnabled() {
  try {
    ui::TRegistry reg;
    if (!reg.OpenKeyReadOnly(AutostartKeyPath)) return false;
    return reg.ValueExists(AutostartValueName);
  } catch (...) {
    return false;  // reading never reports anything: an unreadable key means off
  }
}

bool SetAutostart(bool Enable) {
  try {
    ui::TRegistry reg;
    if (!reg.OpenKey(AutostartKeyPath, true)) return false;
    if (Enable) {
      reg.WriteString(AutostartValueName, AutostartCommand(ui::ExecutablePath()));
      return true;
    }
    // A value that stays behind would keep starting the program while the option shows
    // off, so a failed deletion is a failure; an absent value is already the wanted state.
    if (!reg.ValueExists(AutostartValueName)) return true;
    return reg.DeleteValue(AutostartValueName);
  } catch (...) {
    return false;
  }
}
