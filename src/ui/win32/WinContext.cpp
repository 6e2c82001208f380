// The context sources on Windows: the session's last input (GetLastInputInfo), the
// foreground window against its monitor, the shell's notification state
// (SHQueryUserNotificationState, quiet time included), the audio stack's capture sessions
// (WinAudio.cpp), and the capability access store in the registry, where Windows records
// each program's last use of the microphone and the camera.
#include "ui/win32/WinApi.h"
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

#include "ui/BackendContext.h"
#include "ui/Services.h"
#include "ui/win32/WinAudio.h"
#include "ui/win32/WinBackend.h"
#include "ui/win32/WinHandles.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

namespace {

// The store's keys below HKEY_CURRENT_USER: one subkey per packaged app, and below
// "NonPackaged" one per executable (its path with '#' for '\'). Each holds the last use's
// LastUsedTimeStart and LastUsedTimeStop (FILETIME stamps, REG_QWORD).
constexpr const wchar_t* kStoreDevices[] = {
    L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\microphone",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\webcam",
};
// How long a reading of the store is trusted: while the system reports changes of a
// device's key, a minute (in case a report is lost); while it cannot, a few seconds.
constexpr uint64_t kWatchedReadMs = 60000;
constexpr uint64_t kUnwatchedReadMs = 3000;

uint64_t QwordValue(HKEY Key, const wchar_t* Name) {
  uint64_t v = 0;
  DWORD size = sizeof(v);
  if (RegGetValueW(Key, nullptr, Name, RRF_RT_REG_QWORD, nullptr, &v, &size) != ERROR_SUCCESS)
    return 0;
  return v;
}

constexpr const char* kStoreDeviceNames[] = {"microphone", "webcam"};

// Whether the subkey of parent at index I records a use in progress; the subkey's name
// goes to name, the use's start stamp to start.
bool SubkeyInUse(HKEY Parent, DWORD I, std::wstring& Name, bool& More, uint64_t& Start) {
  wchar_t buf[512];
  DWORD len = DWORD(std::size(buf));
  const LSTATUS r = RegEnumKeyExW(Parent, I, buf, &len, nullptr, nullptr, nullptr, nullptr);
  More = r == ERROR_SUCCESS || r == ERROR_MORE_DATA;
  if (r != ERROR_SUCCESS) return false;
  Name.assign(buf, len);
  HKEY raw = nullptr;
  if (RegOpenKeyExW(Parent, buf, 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS) return false;
  TRegKey sub(raw);
  Start = QwordValue(sub.get(), L"LastUsedTimeStart");
  return CaptureUseInProgress(Start, QwordValue(sub.get(), L"LastUsedTimeStop"));
}

// The uses in progress below one device's key, the non-packaged programs included.
void DeviceUses(HKEY Device, const char* DeviceName, std::vector<TCaptureRecord>& Uses) {
  std::wstring name;
  bool more = true;
  uint64_t start = 0;
  for (DWORD i = 0; more; ++i) {
    if (SubkeyInUse(Device, i, name, more, start)) Uses.push_back({DeviceName, Narrow(name), start});
    if (!more || _wcsicmp(name.c_str(), L"NonPackaged") != 0) continue;
    HKEY raw = nullptr;
    if (RegOpenKeyExW(Device, name.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) continue;
    TRegKey programs(raw);
    std::wstring program;
    bool morePrograms = true;
    for (DWORD j = 0; morePrograms; ++j)
      if (SubkeyInUse(programs.get(), j, program, morePrograms, start))
        Uses.push_back({DeviceName, Narrow(program), start});
  }
}

class TWin32Context : public IContextSources {
 public:
  uint64_t InputIdleMilliseconds() override {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info)) return 0;
    return DWORD(GetTickCount() - info.dwTime);  // both wrap at 2^32 ms together
  }

  bool ForegroundCoversMonitor() override;

  TNotificationState NotificationState() override {
    QUERY_USER_NOTIFICATION_STATE state{};
    if (FAILED(SHQueryUserNotificationState(&state))) return nsAccepting;
    switch (state) {
      case QUNS_BUSY: return nsBusy;
      case QUNS_RUNNING_D3D_FULL_SCREEN: return nsFullScreenD3D;
      case QUNS_PRESENTATION_MODE: return nsPresentation;
      case QUNS_ACCEPTS_NOTIFICATIONS: return nsAccepting;
      case QUNS_QUIET_TIME: return nsQuietTime;
      default: return nsOther;
    }
  }

  bool CaptureDeviceInUse() override;
  std::vector<TCaptureRecord> CaptureStoreUses() override {
    CaptureDeviceInUse();
    return uses_;
  }
  TActivity MicrophoneActivity() override { return sessions_.Microphone(); }
  // The store's watches cost nothing between rounds; the audio stack's are let go.
  void Rest() override { sessions_.Close(); }

 private:
  // One device's key, opened once it exists, and the event the system sets when anything
  // below it changes (re-armed before every reading, so no change between is missed).
  struct TWatch {
    TRegKey key;
    TFile changed;
    bool armed = false;
  };
  bool ReadStore();

  TWatch watches_[std::size(kStoreDevices)];
  TCaptureSessions sessions_;
  std::vector<TCaptureRecord> uses_;
  bool inUse_ = false;
  bool read_ = false;
  uint64_t readAt_ = 0;
  bool watched_ = false;  // every device's key is being watched
};

bool TWin32Context::ForegroundCoversMonitor() {
  HWND w = GetForegroundWindow();
  if (!w || !IsWindowVisible(w) || IsIconic(w)) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == GetCurrentProcessId()) return false;  // the program's own windows never count
  if (w == GetDesktopWindow() || w == GetShellWindow()) return false;
  wchar_t cls[64] = {};
  GetClassNameW(w, cls, int(std::size(cls)));
  for (const wchar_t* shell : {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"})
    if (_wcsicmp(cls, shell) == 0) return false;
  // A maximized window with a title bar is not full-screen, also where the task bar hides
  // itself and the window's frame then reaches past every edge of the monitor.
  const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
  if (IsZoomed(w) && (style & WS_CAPTION) == WS_CAPTION) return false;
  RECT r{};
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  HMONITOR m = MonitorFromWindow(w, MONITOR_DEFAULTTONULL);
  if (!m || !GetWindowRect(w, &r) || !GetMonitorInfoW(m, &mi)) return false;
  return CoversMonitor({int(r.left), int(r.top), int(r.right), int(r.bottom)},
                       {int(mi.rcMonitor.left), int(mi.rcMonitor.top), int(mi.rcMonitor.right),
                        int(mi.rcMonitor.bottom)});
}

bool TWin32Context::CaptureDeviceInUse() {
  const uint64_t now = ::GetTickCount64();
  bool changed = !read_ || now - readAt_ >= (watched_ ? kWatchedReadMs : kUnwatchedReadMs);
  for (TWatch& w : watches_)
    if (w.armed && WaitForSingleObject(w.changed.get(), 0) == WAIT_OBJECT_0) changed = true;
  if (changed) {
    uses_.clear();
    inUse_ = ReadStore();
    read_ = true;
    readAt_ = now;
  }
  return inUse_;
}

bool TWin32Context::ReadStore() {
  bool inUse = false;
  watched_ = true;
  for (size_t d = 0; d < std::size(kStoreDevices); ++d) {
    TWatch& w = watches_[d];
    // A key removed while open (the store reset) is opened again once it is back.
    if (w.key && RegQueryInfoKeyW(w.key.get(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr) == ERROR_KEY_DELETED)
      w.key.reset();
    if (!w.key) {
      HKEY raw = nullptr;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, kStoreDevices[d], 0, KEY_READ | KEY_NOTIFY, &raw) ==
          ERROR_SUCCESS)
        w.key.reset(raw);
    }
    if (!w.key) {  // no program has asked for this device yet
      watched_ = false;
      continue;
    }
    if (!w.changed) w.changed.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    w.armed = false;
    if (w.changed) {
      ResetEvent(w.changed.get());
      w.armed = RegNotifyChangeKeyValue(w.key.get(), TRUE,
                                        REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                                        w.changed.get(), TRUE) == ERROR_SUCCESS;
    }
    if (!w.armed) watched_ = false;
    const size_t before = uses_.size();
    DeviceUses(w.key.get(), kStoreDeviceNames[d], uses_);
    if (uses_.size() > before) inUse = true;
  }
  return inUse;
}

}  // namespace

std::unique_ptr<IContextSources> NewContextSources() { return std::make_unique<TWin32Context>(); }

}  // namespace ui::win32
