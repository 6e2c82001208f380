// The operating-system services, each forwarded to the installed backend's part for it, and
// the registry wrapper over its keys.
#include "ui/Services.h"

#include <string_view>

#include "ui/Backend.h"

namespace ui {

TDateTime Now() { return Backend().Clock->Now(); }
uint64_t GetTickCount64() { return Backend().Clock->TickCount(); }
uint64_t GetAwakeTickCount64() { return Backend().Clock->AwakeTickCount(); }
TDateTime UtcNow() { return Backend().Clock->UtcNow(); }
std::string FormatTimeOfDay(TDateTime local) { return Backend().Clock->FormatTimeOfDay(local); }

void MessageBeep() { Backend().Shell->MessageBeep(); }
bool OpenURL(const std::string& url) { return Backend().Shell->OpenURL(url); }

std::string GetEnvironmentVariable(const std::string& name) {
  return Backend().Environment->GetEnvironmentVariable(name);
}
std::string LocalAppDataFolder() { return Backend().Environment->LocalAppDataFolder(); }
std::string UserConfigFolder() { return Backend().Environment->UserConfigFolder(); }
std::string ExecutablePath() { return Backend().Environment->ExecutablePath(); }
std::vector<std::string> CommandLineArgs() { return Backend().Environment->CommandLineArgs(); }

std::optional<std::string> ReadFileBytes(const std::string& path) {
  return Backend().Files->ReadFileBytes(path);
}
void ForceDirectories(const std::string& path) { Backend().Files->ForceDirectories(path); }
void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  Backend().Files->WriteFileAtomically(path, bytes);
}

bool OpenDocument(const std::string& path) {
  return IsPlainDocument(path) && Backend().Shell->OpenDocument(path);
}

bool IsPlainDocument(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t sep = path.find_last_of("\\/");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep) || dot + 1 == path.size())
    return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == "csv" || ext == "txt" || ext == "log";
}

void AppendFileBytes(const std::string& path, const std::string& bytes) {
  Backend().Files->AppendFileBytes(path, bytes);
}

bool DeleteFile(const std::string& path) { return Backend().Files->DeleteFile(path); }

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

TKeyFilterHandle InstallKeyFilter(TKeyFilter filter) {
  IKeyboardFilter* keyboard = Backend().KeyboardFilter.get();
  return keyboard && filter ? keyboard->Install(filter) : 0;
}

bool RemoveKeyFilter(TKeyFilterHandle handle) {
  // Also called by finalizers at program exit, when the toolkit may already be gone.
  if (!HasBackend() || handle == 0) return false;
  IKeyboardFilter* keyboard = Backend().KeyboardFilter.get();
  return keyboard && keyboard->Remove(handle);
}

uint64_t InputIdleMilliseconds() {
  IContextSources* c = Backend().Context.get();
  return c ? c->InputIdleMilliseconds() : 0;
}
bool ForegroundCoversMonitor() {
  IContextSources* c = Backend().Context.get();
  return c && c->ForegroundCoversMonitor();
}
TNotificationState UserNotificationState() {
  IContextSources* c = Backend().Context.get();
  return c ? c->NotificationState() : nsAccepting;
}
bool CaptureDeviceInUse() {
  IContextSources* c = Backend().Context.get();
  return c && c->CaptureDeviceInUse();
}
TActivity MicrophoneActivity() {
  IContextSources* c = Backend().Context.get();
  return c ? c->MicrophoneActivity() : TActivity{};
}
TActivity CameraActivity() {
  IContextSources* c = Backend().Context.get();
  return c ? c->CameraActivity() : TActivity{};
}
TActivity DoNotDisturbActivity() {
  IContextSources* c = Backend().Context.get();
  return c ? c->DoNotDisturbActivity() : TActivity{};
}
TActivity IdleInhibitActivity() {
  IContextSources* c = Backend().Context.get();
  return c ? c->IdleInhibitActivity() : TActivity{};
}
std::vector<TCaptureRecord> CaptureStoreUses() {
  IContextSources* c = Backend().Context.get();
  return c ? c->CaptureStoreUses() : std::vector<TCaptureRecord>{};
}
void RestContextSources() {
  if (!HasBackend()) return;
  if (IContextSources* c = Backend().Context.get()) c->Rest();
}

bool ClaimSingleInstance(const std::string& name) {
  ISingleInstance* i = Backend().Instance.get();
  return !i || i->Claim(name);
}
bool SignalFirstInstance(const std::string& name) {
  ISingleInstance* i = Backend().Instance.get();
  return i && i->SignalHolder(name);
}

// ---------------------------------------------------------------------------------------

namespace {
std::unique_ptr<IRegistryKey> OpenRegistryKey(const std::string& path, bool write, bool canCreate) {
  IRegistry* registry = Backend().Registry.get();
  return registry ? registry->OpenKey(path, write, canCreate) : nullptr;
}
}  // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() = default;

bool TRegistry::OpenKeyReadOnly(const std::string& path) {
  CloseKey();
  Key_ = OpenRegistryKey(path, false, false);
  return Key_ != nullptr;
}

bool TRegistry::OpenKey(const std::string& path, bool canCreate) {
  CloseKey();
  Key_ = OpenRegistryKey(path, true, canCreate);
  return Key_ != nullptr;
}

bool TRegistry::ValueExists(const std::string& name) { return Key_ && Key_->ValueExists(name); }

std::optional<std::string> TRegistry::ReadString(const std::string& name) {
  if (!Key_) return std::nullopt;
  return Key_->ReadString(name);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  if (!Key_) throw ERegistryException("Failed to set data for '" + name + "': no key is open");
  Key_->WriteString(name, value);
}

bool TRegistry::DeleteValue(const std::string& name) { return Key_ && Key_->DeleteValue(name); }

void TRegistry::CloseKey() { Key_.reset(); }

}  // namespace ui
