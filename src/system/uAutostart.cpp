// Start with the system through the per-user Run key, or through an XDG autostart entry
// where the platform keeps per-user configuration in a folder. Every failure makes the
// result false; TRegistry closes the key when it goes out of scope, on every path.
#include "system/uAutostart.h"

#include <string_view>

#include "ui/Services.h"

const char* const AutostartKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const AutostartValueName = "Lullwick";

std::string AutostartCommand(const std::string& ExePath) {
  return "\"" + ExePath + "\" --minimized";
}

std::string AutostartEntryPath(const std::string& ConfigHome) {
  const bool slash = !ConfigHome.empty() && ConfigHome.back() == '/';
  return ConfigHome + (slash ? "" : "/") + "autostart/lullwick.desktop";
}

std::string DesktopExecArgument(const std::string& Path) {
  std::string quoted = "\"";
  for (char c : Path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';  // field codes start with '%'
    quoted += c;
  }
  quoted += '"';
  // The key's value is a string value: its own escapes come on top of the quoting.
  std::string value;
  for (char c : quoted) {
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\t': value += "\\t"; break;
      case '\r': value += "\\r"; break;
      default: value += c; break;
    }
  }
  return value;
}

std::string AutostartEntryText(const std::string& ExePath) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Lullwick\n"
         "Comment=Healthy screen breaks\n"
         "Exec=" + DesktopExecArgument(ExePath) + " --minimized\n"
         "Icon=lullwick\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartEntryEnabled(const std::optional<std::string>& Bytes) {
  if (!Bytes) return false;
  // Group and key names are case-sensitive in desktop entries; blanks around '=' allowed.
  auto trim = [](std::string_view S) {
    while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
    while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r')) S.remove_suffix(1);
    return S;
  };
  std::string_view text = *Bytes;
  bool inEntry = false;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inEntry || eq == std::string_view::npos) continue;
    if (trim(line.substr(0, eq)) == "Hidden" && trim(line.substr(eq + 1)) == "true") return false;
  }
  return true;
}

bool IsAutostartEnabled() {
  try {
    const std::string config = ui::UserConfigFolder();
    if (!config.empty()) return AutostartEntryEnabled(ui::ReadFileBytes(AutostartEntryPath(config)));
    ui::TRegistry reg;
    if (!reg.OpenKeyReadOnly(AutostartKeyPath)) return false;
    return reg.ValueExists(AutostartValueName);
  } catch (...) {
    return false;  // reading never reports anything: an unreadable entry means off
  }
}

bool SetAutostart(bool Enable) {
  try {
    const std::string config = ui::UserConfigFolder();
    if (!config.empty()) {
      const std::string path = AutostartEntryPath(config);
      if (!Enable) return ui::DeleteFile(path);
      ui::ForceDirectories(path.substr(0, path.find_last_of('/')));
      ui::WriteFileAtomically(path, AutostartEntryText(ui::ExecutablePath()));
      return true;
    }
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
