// Start with the system. On Windows one string value under the per-user Run key; where the
// platform has a per-user config folder (Linux desktops) an XDG autostart entry,
// "<config>/autostart/lullwick.desktop". Either way the option is on exactly when the entry
// exists (a desktop entry marked Hidden=true counts as removed), and the entry starts the
// running executable with --minimized.
#pragma once
#include <optional>
#include <string>

extern const char* const AutostartKeyPath;    // "Software\Microsoft\Windows\CurrentVersion\Run"
extern const char* const AutostartValueName;  // "Lullwick"

// The value's data for an executable path: "\"" + path + "\" --minimized".
std::string AutostartCommand(const std::string& ExePath);
bool IsAutostartEnabled();
bool SetAutostart(bool Enable);  // true on success

// --- the XDG autostart entry (pure) ---
// "<ConfigHome>/autostart/lullwick.desktop", a trailing '/' not doubled.
std::string AutostartEntryPath(const std::string& ConfigHome);
// The path as one quoted argument of an Exec key, escaped as desktop entries require
// (inside the quotes '"', '`', '$' and '\' get a backslash; '%' is doubled; then the
// value's own escapes for '\' and control characters).
std::string DesktopExecArgument(const std::string& Path);
// The whole entry that starts the executable hidden in the tray.
std::string AutostartEntryText(const std::string& ExePath);
// Whether an entry's bytes (none: no file) make the option on: the file exists and its
// [Desktop Entry] group does not say Hidden=true.
bool AutostartEntryEnabled(const std::optional<std::string>& Bytes);
