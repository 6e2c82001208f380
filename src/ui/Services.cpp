// The operating-system services, forwarded to the installed backend, and the registry
// wrapper over its keys.
#include "ui/Services.h"

#include "ui/Backend.h"

#include <string_view>

namespace ui {

TDateTime Now() { return Backend().Now(); }
uint64_t GetTickCount64() { return Backend().TickCount(); }
void MessageBeep() { Backend().MessageBeep(); }
bool OpenURL(const std::string& url) { return Backend().OpenURL(url); }
std::string GetEnvironmentVariable(const std::string& name) { return Backend().GetEnvironmentVariable(name); }
std::string LocalAppDataFolder() { return Backend().LocalAppDataFolder(); }
std::string UserConfigFolder() { return Backend().UserConfigFolder(); }
std::string ExecutablePath() { return Backend().ExecutablePath(); }
std::vector<std::string> CommandLineArgs() { return Backend().CommandLineArgs(); }

std::optional<std::string> ReadFileBytes(const std::string& path) { return Backend().ReadFileBytes(path); }
void ForceDirectories(const std::string& path) { Backend().ForceDirectories(path); }
void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  Backend().WriteFileAtomically(path, bytes);
}

bool DeleteFile(const std::string& path) { return Backend().DeleteFile(path); }

bool IsWebAddress(const std::string& url) {
  // Any other string would be a program or a document that the shell would run or open.
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F || c == ' ' || c == '"') return false;
  return true;
}

THookHandle SetKeyboardHook(TKeyboardHookProc proc) { return Backend().SetKeyboardHook(proc); }
intptr_t CallNextKeyboardHook(THookHandle hook, int code, uintptr_t wParam, intptr_t lParam) {
  return Backend().CallNextKeyboardHook(hook, code, wParam, lParam);
}
bool UnhookKeyboardHook(THookHandle hook) { return Backend().UnhookKeyboardHook(hook); }
int16_t GetAsyncKeyState(int virtualKey) { return Backend().GetAsyncKeyState(virtualKey); }

// ---------------------------------------------------------------------------------------

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() { CloseKey(); }

bool TRegistry::OpenKeyReadOnly(const std::string& path) {
  CloseKey();
  key_ = Backend().OpenRegistryKey(path, false, false).release();
  return key_ != nullptr;
}

bool TRegistry::OpenKey(const std::string& path, bool canCreate) {
  CloseKey();
  key_ = Backend().OpenRegistryKey(path, true, canCreate).release();
  return key_ != nullptr;
}

bool TRegistry::ValueExists(const std::string& name) { return key_ && key_->ValueExists(name); }

std::optional<std::string> TRegistry::ReadString(const std::string& name) {
  if (!key_) return std::nullopt;
  return key_->ReadString(name);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  if (!key_) throw ERegistryException("Failed to set data for '" + name + "': no key is open");
  key_->WriteString(name, value);
}

bool TRegistry::DeleteValue(const std::string& name) { return key_ && key_->DeleteValue(name); }

void TRegistry::CloseKey() {
  delete key_;
  key_ = nullptr;
}

}  // namespace ui
