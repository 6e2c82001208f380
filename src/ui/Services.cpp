// The operating-system services, each forwarded to the installed backend's part for it, and
// the registry wrapper over its keys.
#include "ui/Services.h"

#include <string_view>

#include "ui/Backend.h"

namespace ui {

// Passes each operating-system request to the matching part of the installed backend. The clock,
// shell, environment and file parts are used unchecked, so a backend must be installed before
// those calls. The keyboard filter, context sources, instance claim and registry may be absent,
// and a neutral answer then stands in. TRegistry holds at most one open key, which its reads and
// writes go through.
TDateTime Now() { return Backend().Clock->Now(); }
uint64_t GetTickCount64() { return Backend().Clock->TickCount(); }
uint64_t GetAwakeTickCount64() { return Backend().Clock->AwakeTickCount(); }
TDateTime UtcNow() { return Backend().Clock->UtcNow(); }
std::string FormatTimeOfDay(TDateTime Local) { return Backend().Clock->FormatTimeOfDay(Local); }

void MessageBeep() { Backend().Shell->MessageBeep(); }
bool OpenURL(const std::string& Url) { return Backend().Shell->OpenURL(Url); }

std::string GetEnvironmentVariable(const std::string& Name) {
  return Backend().Environment->GetEnvironmentVariable(Name);
}
std::string LocalAppDataFolder() { return Backend().Environment->LocalAppDataFolder(); }
std::string UserConfigFolder() { return Backend().Environment->UserConfigFolder(); }
std::string ExecutablePath() { return Backend().Environment->ExecutablePath(); }
std::vector<std::string> CommandLineArgs() { return Backend().Environment->CommandLineArgs(); }

std::optional<std::string> ReadFileBytes(const std::string& Path) {
  return Backend().Files->ReadFileBytes(Path);
}
void ForceDirectories(const std::string& Path) { Backend().Files->ForceDirectories(Path); }
void WriteFileAtomically(const std::string& Path, const std::string& Bytes) {
  Backend().Files->WriteFileAtomically(Path, Bytes);
}

bool OpenDocument(const std::string& Path) {
  // The extension is tested first, so the shell is never asked about a refused path.
  return IsPlainDocument(Path) && Backend().Shell->OpenDocument(Path);
}

bool IsPlainDocument(const std::string& Path) {
  const size_t dot = Path.find_last_of('.');
  const size_t sep = Path.find_last_of("\\/");
  // A dot before the last separator belongs to a folder: in "C:\logs.old\readme" the dot is at 7
  // and the separator at 11, so there is no extension. A trailing dot is refused too.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep) || dot + 1 == Path.size())
    return false;
  std::string ext = Path.substr(dot + 1);
  // Folds ASCII letters only, so the result doesn't depend on the locale: "CSV" becomes "csv".
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == "csv" || ext == "txt" || ext == "log";
}

void AppendFileBytes(const std::string& Path, const std::string& Bytes) {
  Backend().Files->AppendFileBytes(Path, Bytes);
}

bool DeleteFile(const std::string& Path) { return Backend().Files->DeleteFile(Path); }

bool IsWebAddress(const std::string& Url) {
  // Any other string would be a program or a document that the shell would run or open.
  auto startsWith = [&](std::string_view Prefix) {
    if (Url.size() <= Prefix.size()) return false;
    for (size_t i = 0; i < Prefix.size(); ++i) {
      char c = Url[i];
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      if (c != Prefix[i]) return false;
    }
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // The bytes must be unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative and
  // fail the < 0x20 test.
  for (unsigned char c : Url)
    if (c < 0x20 || c == 0x7F || c == ' ' || c == '"') return false;
  return true;
}

TKeyFilterHandle InstallKeyFilter(TKeyFilter Filter) {
  IKeyboardFilter* keyboard = Backend().KeyboardFilter.get();
  // A null filter is never passed on; it gives 0, the same answer as a refusal.
  return keyboard && Filter ? keyboard->Install(Filter) : 0;
}

// HasBackend() has to come before Backend() is touched. A handle of 0 from a failed install may be
// passed here and simply gives false.
bool RemoveKeyFilter(TKeyFilterHandle Handle) {
  // Also called by finalizers at program exit, when the toolkit may already be gone.
  if (!HasBackend() || Handle == 0) return false;
  IKeyboardFilter* keyboard = Backend().KeyboardFilter.get();
  return keyboard && keyboard->Remove(Handle);
}

uint64_t InputIdleMilliseconds() {
  IContextSources* c = Backend().Context.get();
  // Without context sources the user counts as active just now.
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
  // Does nothing once the backend is gone, unlike the queries above, which need one installed.
  if (!HasBackend()) return;
  if (IContextSources* c = Backend().Context.get()) c->Rest();
}

bool ClaimSingleInstance(const std::string& Name) {
  ISingleInstance* i = Backend().Instance.get();
  // Without an instance service every copy may run, so the claim succeeds, while
  // SignalFirstInstance reports that nobody was reached.
  return !i || i->Claim(Name);
}
bool SignalFirstInstance(const std::string& Name) {
  ISingleInstance* i = Backend().Instance.get();
  return i && i->SignalHolder(Name);
}

// ---------------------------------------------------------------------------------------

namespace {
std::unique_ptr<IRegistryKey> OpenRegistryKey(const std::string& Path, bool Write, bool CanCreate) {
  IRegistry* registry = Backend().Registry.get();
  // A missing registry gives the same null as a key that fails to open, so callers need one test
  // only.
  return registry ? registry->OpenKey(Path, Write, CanCreate) : nullptr;
}
}  // namespace

TRegistry::TRegistry() = default;

// Defined here because destroying Key_ needs the complete IRegistryKey, which the header only
// forward-declares.
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKeyReadOnly(const std::string& Path) {
  // The old key goes first, so after a failed open no key is open and later calls can't reach the
  // previous one by mistake.
  CloseKey();
  Key_ = OpenRegistryKey(Path, false, false);
  return Key_ != nullptr;
}

bool TRegistry::OpenKey(const std::string& Path, bool CanCreate) {
  CloseKey();
  Key_ = OpenRegistryKey(Path, true, CanCreate);
  return Key_ != nullptr;
}

bool TRegistry::ValueExists(const std::string& Name) { return Key_ && Key_->ValueExists(Name); }

std::optional<std::string> TRegistry::ReadString(const std::string& Name) {
  if (!Key_) return std::nullopt;
  return Key_->ReadString(Name);
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
  // There is no return value to carry the failure, so a write without an open key throws, where
  // the reads just answer "nothing".
  if (!Key_) throw ERegistryException("Failed to set data for '" + Name + "': no key is open");
  Key_->WriteString(Name, Value);
}

bool TRegistry::DeleteValue(const std::string& Name) { return Key_ && Key_->DeleteValue(Name); }

void TRegistry::CloseKey() { Key_.reset(); }

}  // namespace ui
