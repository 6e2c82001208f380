// One copy per session on Windows: a named mutex in the session's own namespace ("Local\")
// marks the holder, and the registered message "<name>.Instance" posted to the holder's
// hidden helper window (class "<name>.Helper", found by name) asks it to come forward.
#include "ui/win32/WinApi.h"

#include <string>

#include "ui/BackendInstance.h"
#include "ui/win32/WinBackend.h"
#include "ui/win32/WinHandles.h"
#include "ui/win32/WinText.h"
#include "ui/win32/WinWindowSystem.h"

namespace ui::win32 {

namespace {

// How long a later copy looks for the helper window of a holder that is still starting.
constexpr int kFindAttempts = 50;
constexpr DWORD kFindPauseMs = 100;

UINT RequestMessage(const std::string& Name) {
  return RegisterWindowMessageW((Widen(Name) + L".Instance").c_str());
}

class TWin32Instance : public ISingleInstance {
 public:
  bool Claim(const std::string& Name) override {
    if (mutex_) return true;
    SetLastError(ERROR_SUCCESS);
    HANDLE h = CreateMutexW(nullptr, FALSE, (L"Local\\" + Widen(Name) + L".Instance").c_str());
    const DWORD error = GetLastError();
    if (!h) {
      // Refused access: another process made it with rights of its own (an elevated copy).
      // Any other failure leaves the question open, and the program runs as it always has.
      return error != ERROR_ACCESS_DENIED;
    }
    if (error == ERROR_ALREADY_EXISTS) {
      CloseHandle(h);
      return false;
    }
    mutex_.reset(h);
    // The helper window is made now, so that a copy started a moment later finds it.
    const UINT msg = RequestMessage(Name);
    if (msg != 0) Win32().ListenForInstanceRequests(msg);
    return true;
  }

  bool SignalHolder(const std::string& Name) override {
    const UINT msg = RequestMessage(Name);
    if (msg == 0) return false;
    const std::wstring helperClass = Widen(Name) + L".Helper";
    for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
      if (attempt > 0) Sleep(kFindPauseMs);
      // Another process's helper: this one may have a helper of the same class itself.
      HWND holder = nullptr;
      DWORD pid = 0;
      while ((holder = FindWindowExW(nullptr, holder, helperClass.c_str(), nullptr)) != nullptr) {
        GetWindowThreadProcessId(holder, &pid);
        if (pid != GetCurrentProcessId()) break;
      }
      if (!holder) continue;
      // This process was just started by the user and may take the foreground: it hands
      // that right on, so the holder's window can come to the front.
      if (pid != 0) AllowSetForegroundWindow(pid);
      return PostMessageW(holder, msg, 0, 0) != FALSE;
    }
    return false;
  }

 private:
  TFile mutex_;  // held until the process ends
};

}  // namespace

std::unique_ptr<ISingleInstance> NewSingleInstance() { return std::make_unique<TWin32Instance>(); }

}  // namespace ui::win32
