// Start with the system: one string value under the per-user Run key. The option is on
// exactly when the value exists; its data starts the running executable with --minimized.
#pragma once
#include <string>

extern const char* const AutostartKeyPath;    // "Software\Microsoft\Windows\CurrentVersion\Run"
extern const char* const AutostartValueName;  // "Lullwick"

// The value's data for an executable path: "\"" + path + "\" --minimized".
std::string AutostartCommand(const std::string& exePath);
bool IsAutostartEnabled();
bool SetAutostart(bool Enable);  // true on success
