// Capture sessions through Core Audio: IMMDeviceEnumerator's active capture endpoints, each
// endpoint's IAudioSessionManager2 and its sessions (IAudioSessionControl2: state, process).
// While open, each manager reports new sessions (IAudioSessionNotification) and each session
// its state changes (IAudioSessionEvents); those reports arrive on the audio stack's own
// threads and only raise a flag, which the next question reads.
#include "ui/win32/WinApi.h"
#include <audiopolicy.h>
#include <mmdeviceapi.h>

#include <atomic>
#include <string>
#include <vector>

#include "ui/win32/WinAudio.h"
#include "ui/win32/WinHandles.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

// Answers whether another process is using a microphone and under what name, keeping the last
// answer so that frequent questions stay cheap. Microphone goes to Impl::Read, which returns the
// kept answer or opens the endpoints with Open and lists their sessions with Enumerate. One
// TSessionWatcher is registered with the managers and the sessions; its callbacks set an atomic
// flag that Read takes and clears. The remaining state has no lock, so Microphone and Close must
// not run at the same time. COM must be initialised on the calling thread before the first
// question.
void LogSourceFailure(bool& Logged, const std::string& What) {
  if (Logged) return;
  Logged = true;
  const std::string line = "Lullwick: " + What + "\n";
  OutputDebugStringW(Widen(line).c_str());
  // A program of the windows subsystem has a standard error only when its starter gave it one.
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (err && err != INVALID_HANDLE_VALUE) WriteFile(err, line.data(), DWORD(line.size()), &written, nullptr);
}

namespace {

// While the notifications are registered, a reading without a report stays good this long;
// without them, a second.
constexpr ULONGLONG kWatchedMs = 5000;
constexpr ULONGLONG kUnwatchedMs = 1000;
// After a failure, the stack is opened again no sooner than this.
constexpr ULONGLONG kRetryMs = 5000;

// A COM reference, released once.
template <typename T>
class TComRef {
 public:
  TComRef() = default;
  ~TComRef() { reset(); }
  TComRef(TComRef&& O) noexcept : p_(O.p_) { O.p_ = nullptr; }
  TComRef& operator=(TComRef&& O) noexcept {
    if (this != &O) {
      reset();
      p_ = O.p_;
      O.p_ = nullptr;
    }
    return *this;
  }
  TComRef(const TComRef&) = delete;
  TComRef& operator=(const TComRef&) = delete;
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Releases the old reference first, because the call that fills the pointer overwrites it
  // unseen. The reference written there then belongs to this object.
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// Hears a new session on an endpoint and a session's change of state; safe on any thread.
class TSessionWatcher final : public IAudioSessionNotification, public IAudioSessionEvents {
 public:
  // Reads and clears in one atomic step, so a report that arrives in between is not lost.
  bool TakeChanged() { return changed_.exchange(false); }

  // Both bases derive from IUnknown, so that request is answered through one fixed base: COM
  // compares objects by their IUnknown pointer. A success adds a reference for the caller to
  // release.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Riid, void** Out) override {
    if (!Out) return E_POINTER;
    if (Riid == __uuidof(IUnknown) || Riid == __uuidof(IAudioSessionNotification))
      *Out = static_cast<IAudioSessionNotification*>(this);
    else if (Riid == __uuidof(IAudioSessionEvents))
      *Out = static_cast<IAudioSessionEvents*>(this);
    else {
      *Out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count stays in a local because the object may already be deleted at the return.
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  // IAudioSessionNotification
  HRESULT STDMETHODCALLTYPE OnSessionCreated(IAudioSessionControl*) override { return Changed(); }
  // IAudioSessionEvents
  HRESULT STDMETHODCALLTYPE OnDisplayNameChanged(LPCWSTR, LPCGUID) override { return S_OK; }
  // Names, icons, volumes and grouping raise no flag, so a changed display name shows at the next
  // timed reading or reported change.
  HRESULT STDMETHODCALLTYPE OnIconPathChanged(LPCWSTR, LPCGUID) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnSimpleVolumeChanged(float, BOOL, LPCGUID) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnChannelVolumeChanged(DWORD, float*, DWORD, LPCGUID) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnGroupingParamChanged(LPCGUID, LPCGUID) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnStateChanged(AudioSessionState) override { return Changed(); }
  HRESULT STDMETHODCALLTYPE OnSessionDisconnected(AudioSessionDisconnectReason) override { return Changed(); }

 private:
  // Private, so the object ends through Release, even when the audio stack holds the last
  // reference.
  ~TSessionWatcher() = default;
  HRESULT Changed() {
    changed_ = true;
    return S_OK;
  }
  // Starts at one for the creator; Impl::Close gives that reference back.
  std::atomic<ULONG> refs_{1};
  // Starts true, so the question after the one that opened the endpoints lists the sessions again,
  // however soon it comes.
  std::atomic<bool> changed_{true};
};

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is kept.
// "C:\Apps\Rec.EXE" becomes "Rec"; a file named just ".exe" keeps its name.
std::string FileNameOf(const std::wstring& Path) {
  std::wstring name = Path.substr(Path.find_last_of(L"\\/") + 1);
  if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0) name.resize(name.size() - 4);
  return Narrow(name);
}

// The file description of the process's executable ("Firefox"), else its file name.
std::string ProcessName(DWORD Pid) {
  TFile process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Pid));
  if (!process) return {};
  wchar_t path[MAX_PATH * 2];
  DWORD len = DWORD(std::size(path));
  if (!QueryFullProcessImageNameW(process.get(), 0, path, &len)) return {};
  const std::wstring file(path, len);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size > 0) {
    std::vector<unsigned char> info(size);
    struct TTranslation { WORD Language, CodePage; };
    // This pointer and the text below point into info, so the description must be copied out
    // before info is destroyed.
    TTranslation* tr = nullptr;
    UINT trLen = 0;
    if (GetFileVersionInfoW(file.c_str(), 0, size, info.data()) &&
        VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr), &trLen) &&
        trLen >= sizeof(TTranslation)) {
      wchar_t key[64];
      // The first translation listed picks the string table: language 0x0409 with code page 0x04B0
      // gives the key part "040904b0".
      swprintf(key, std::size(key), L"\\StringFileInfo\\%04x%04x\\FileDescription", tr->Language, tr->CodePage);
      wchar_t* text = nullptr;
      UINT textLen = 0;
      // The length counts the terminator, so 1 means an empty description, which falls through to
      // the file name.
      if (VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&text), &textLen) && text && textLen > 1)
        return Narrow(std::wstring(text, wcsnlen(text, textLen)));
    }
  }
  return FileNameOf(file);
}

}  // namespace

struct TCaptureSessions::Impl {
  bool opened = false;
  bool watched = false;  // every manager reports its new sessions
  TComRef<IMMDeviceEnumerator> devices;
  std::vector<TComRef<IAudioSessionManager2>> managers;
  std::vector<TComRef<IAudioSessionControl>> heard;  // sessions whose events come to watcher
  TSessionWatcher* watcher = nullptr;                // owned reference
  TActivity last;
  ULONGLONG readAt = 0;
  bool read = false;
  ULONGLONG retryAt = 0;
  bool logged = false;

  // Unregisters before the members are destroyed, while the sessions and the watcher are still
  // there.
  ~Impl() { Close(); }

  // Also works on a half-opened state, as after a failed Open. Notifications are withdrawn before
  // the watcher's reference is dropped.
  void Close() {
    for (TComRef<IAudioSessionControl>& s : heard) s->UnregisterAudioSessionNotification(watcher);
    heard.clear();
    for (TComRef<IAudioSessionManager2>& m : managers) m->UnregisterSessionNotification(watcher);
    managers.clear();
    devices.reset();
    if (watcher) watcher->Release();
    watcher = nullptr;
    opened = watched = read = false;
  }

  bool Open(std::string& Why) {
    HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                  __uuidof(IMMDeviceEnumerator), devices.put_void());
    if (FAILED(hr)) {
      Why = "no audio device enumerator (" + SystemMessage(DWORD(hr)) + ")";
      return false;
    }
    TComRef<IMMDeviceCollection> endpoints;
    hr = devices->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, endpoints.put());
    if (FAILED(hr)) {
      Why = "the capture endpoints cannot be listed (" + SystemMessage(DWORD(hr)) + ")";
      return false;
    }
    UINT count = 0;
    endpoints->GetCount(&count);
    watcher = new TSessionWatcher();
    watched = true;
    for (UINT i = 0; i < count; ++i) {
      TComRef<IMMDevice> device;
      if (FAILED(endpoints->Item(i, device.put()))) continue;
      TComRef<IAudioSessionManager2> manager;
      if (FAILED(device->Activate(__uuidof(IAudioSessionManager2), CLSCTX_ALL, nullptr,
                                  manager.put_void())))
        continue;
      // The manager reports new sessions only once its sessions have been enumerated.
      TComRef<IAudioSessionEnumerator> sessions;
      manager->GetSessionEnumerator(sessions.put());
      // One refusal is enough to shorten the life of a reading to kUnwatchedMs for all endpoints,
      // until Close.
      if (FAILED(manager->RegisterSessionNotification(watcher))) watched = false;
      managers.push_back(std::move(manager));
    }
    opened = true;
    return true;
  }

  // The sessions, or a failure (why says it) when no endpoint would list them.
  TActivity Enumerate(std::string& Why) {
    // Drops the previous listing's registrations first, so sessions do not pile up in heard from
    // one reading to the next.
    for (TComRef<IAudioSessionControl>& s : heard) s->UnregisterAudioSessionNotification(watcher);
    heard.clear();
    TActivity found;
    const DWORD self = GetCurrentProcessId();
    HRESULT refused = S_OK;
    // With no managers there is nothing to refuse, so the result is no failure. Otherwise one
    // endpoint that lists its sessions is enough.
    bool listed = managers.empty();
    for (TComRef<IAudioSessionManager2>& manager : managers) {
      TComRef<IAudioSessionEnumerator> sessions;
      if (const HRESULT hr = manager->GetSessionEnumerator(sessions.put()); FAILED(hr)) {
        refused = hr;
        continue;
      }
      listed = true;
      int count = 0;
      sessions->GetCount(&count);
      for (int i = 0; i < count; ++i) {
        TComRef<IAudioSessionControl> session;
        if (FAILED(sessions->GetSession(i, session.put()))) continue;
        if (FAILED(session->RegisterAudioSessionNotification(watcher))) watched = false;
        heard.push_back(std::move(session));
        // The reference has moved into heard, so session is empty from here on.
        IAudioSessionControl* s = heard.back().get();
        AudioSessionState state = AudioSessionStateInactive;
        // Skips rather than leaves the loop once an active session is found: the later ones must
        // still be registered above, or their changes would go unheard.
        if (FAILED(s->GetState(&state)) || state != AudioSessionStateActive || found.Active) continue;
        TComRef<IAudioSessionControl2> s2;
        if (FAILED(s->QueryInterface(__uuidof(IAudioSessionControl2), s2.put_void()))) continue;
        DWORD pid = 0;
        s2->GetProcessId(&pid);  // S_FALSE for a session of several processes: pid still set
        // IsSystemSoundsSession answers "no" with S_FALSE, which is also a success code, so the
        // test must be for S_OK itself.
        if (pid == self || s2->IsSystemSoundsSession() == S_OK) continue;
        found.Active = true;
        LPWSTR display = nullptr;
        if (SUCCEEDED(s->GetDisplayName(&display)) && display) {
          // "@dll,-id" is a resource reference, not a name.
          if (display[0] && display[0] != L'@') found.Program = Narrow(display);
          CoTaskMemFree(display);
        }
        // Reached when the display name is missing, empty or a resource reference. ProcessName may
        // give nothing too; the session then still counts as active, without a name.
        if (found.Program.empty()) found.Program = ProcessName(pid);
      }
    }
    if (!listed) {
      Why = "the capture endpoints list no sessions (" + SystemMessage(DWORD(refused)) + ")";
      return {false, "", true};
    }
    return found;
  }

  TActivity Read() {
    const ULONGLONG now = GetTickCount64();
    // Taken before the sessions are listed: a change reported during the listing sets the flag
    // again and leads to another reading.
    const bool changed = watcher && watcher->TakeChanged();
    // For a watched reading made at 20000, a question at 24999 gets the kept answer and one at
    // 25000 lists again; a report ends the wait at once.
    if (read && !changed && now - readAt < (watched ? kWatchedMs : kUnwatchedMs)) return last;
    // After an Open that failed at 10000, questions before 15000 get the failure again without
    // another attempt.
    if (!opened && read && now < retryAt) return last;
    read = true;
    readAt = now;
    std::string why;
    if (!opened && !Open(why)) {
      Close();
      // Close has just cleared this; without it the retry wait would be skipped and every question
      // would try to open again.
      read = true;
      retryAt = now + kRetryMs;
      LogSourceFailure(logged, why + ": a microphone in use is not seen");
      last = {false, "", true};
      return last;
    }
    // A refused listing leaves the endpoints open, so the next reading lists again without the
    // retry wait.
    last = Enumerate(why);
    if (last.Failed)
      LogSourceFailure(logged, why + ": a microphone in use is not seen");
    else
      logged = false;
    return last;
  }
};

TCaptureSessions::TCaptureSessions() : impl_(std::make_unique<Impl>()) {}
TCaptureSessions::~TCaptureSessions() = default;
TActivity TCaptureSessions::Microphone() { return impl_->Read(); }
// The next question opens everything anew without waiting. The logged flag stays, so a failure
// that persists across a Close is not logged twice.
void TCaptureSessions::Close() {
  impl_->Close();
  impl_->retryAt = 0;
}

}  // namespace ui::win32
