// LullwickCapture.exe: another program using the microphone, for the end-to-end tests under
// Wine. "record <seconds> <report>" opens the default capture endpoint in shared mode and
// captures until the time is up (or it is stopped); "sessions <report>" writes what Core
// Audio shows of the capture sessions of every active capture endpoint, one line each
// ("session <pid> <state>"), as another process sees them. With "record" the report also
// gets that listing once the capture runs, as the capturing process itself sees it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <audioclient.h>
#include <audiopolicy.h>
#include <mmdeviceapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

// Takes the pointer by reference and nulls it, so a pointer that was never filled, or was already
// released, passes through harmlessly and callers can release without checking.
template <typename T>
void Release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

// Needs COM initialised on the calling thread. Failures go into the report as text instead of
// being returned, so the caller can't tell them from success.
void ListSessions(FILE* out) {
  IMMDeviceEnumerator* devices = nullptr;
  if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                              __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&devices)))) {
    std::fprintf(out, "no enumerator\n");
    return;
  }
  IMMDeviceCollection* endpoints = nullptr;
  UINT count = 0;
  // If the enumeration fails, count stays 0 and the loop below never touches the null collection.
  if (SUCCEEDED(devices->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, &endpoints)))
    endpoints->GetCount(&count);
  std::fprintf(out, "endpoints %u\n", count);
  for (UINT i = 0; i < count; ++i) {
    IMMDevice* device = nullptr;
    IAudioSessionManager2* manager = nullptr;
    IAudioSessionEnumerator* sessions = nullptr;
    if (SUCCEEDED(endpoints->Item(i, &device)) &&
        SUCCEEDED(device->Activate(__uuidof(IAudioSessionManager2), CLSCTX_ALL, nullptr,
                                   reinterpret_cast<void**>(&manager)))) {
      // The result is kept for the report; on failure n stays 0, so the null enumerator is not
      // used.
      const HRESULT hr = manager->GetSessionEnumerator(&sessions);
      int n = 0;
      if (SUCCEEDED(hr)) sessions->GetCount(&n);
      std::fprintf(out, "endpoint %u sessions %d (hr 0x%08lx)\n", i, n, static_cast<unsigned long>(hr));
      for (int j = 0; j < n; ++j) {
        IAudioSessionControl* s = nullptr;
        IAudioSessionControl2* s2 = nullptr;
        AudioSessionState state = AudioSessionStateInactive;
        DWORD pid = 0;
        // A session that can't be read still gets its line, with the defaults: "session 0 0".
        if (SUCCEEDED(sessions->GetSession(j, &s))) {
          s->GetState(&state);
          // The process id is only offered by the second version of the interface, hence the
          // query.
          if (SUCCEEDED(s->QueryInterface(__uuidof(IAudioSessionControl2), reinterpret_cast<void**>(&s2))))
            s2->GetProcessId(&pid);
        }
        std::fprintf(out, "session %lu %d\n", static_cast<unsigned long>(pid), int(state));
        Release(s2);
        Release(s);
      }
    } else {
      std::fprintf(out, "endpoint %u no session manager\n", i);
    }
    Release(sessions);
    Release(manager);
    Release(device);
  }
  Release(endpoints);
  Release(devices);
}

int Record(int seconds, FILE* out) {
  IMMDeviceEnumerator* devices = nullptr;
  IMMDevice* device = nullptr;
  IAudioClient* client = nullptr;
  IAudioCaptureClient* capture = nullptr;
  WAVEFORMATEX* format = nullptr;
  // The chain stops at the first failure, so each call can rely on the pointers before it. The
  // buffer length is in 100 ns units: 10000000 is one second.
  if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                              __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&devices))) ||
      FAILED(devices->GetDefaultAudioEndpoint(eCapture, eCommunications, &device)) ||
      FAILED(device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&client))) ||
      FAILED(client->GetMixFormat(&format)) ||
      FAILED(client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, 10000000, 0, format, nullptr)) ||
      FAILED(client->GetService(__uuidof(IAudioCaptureClient), reinterpret_cast<void**>(&capture))) ||
      FAILED(client->Start())) {
    std::fprintf(out, "no capture\n");
    std::fflush(out);
    return 2;
  }
  // Listed after Start so that this process's own running session can show up, and flushed so that
  // a reader has it while the capture goes on, even if the process is then killed.
  std::fprintf(out, "recording\n");
  ListSessions(out);
  std::fflush(out);
  // Widened before multiplying, so a large number of seconds can't overflow int.
  const ULONGLONG end = GetTickCount64() + ULONGLONG(seconds) * 1000;
  while (GetTickCount64() < end) {
    // Polling every 20 ms stays far inside the one-second buffer.
    Sleep(20);
    UINT32 packet = 0;
    while (SUCCEEDED(capture->GetNextPacketSize(&packet)) && packet > 0) {
      BYTE* data = nullptr;
      UINT32 frames = 0;
      DWORD flags = 0;
      // Leaves only the inner loop; the next poll tries again until the time is up.
      if (FAILED(capture->GetBuffer(&data, &frames, &flags, nullptr, nullptr))) break;
      // Hands back the whole packet unread: the sound is discarded, but the buffer must be emptied
      // for capture to go on.
      capture->ReleaseBuffer(frames);
    }
  }
  client->Stop();
  // GetMixFormat allocates the format with the COM allocator and leaves the freeing to its caller.
  CoTaskMemFree(format);
  Release(capture);
  Release(client);
  Release(device);
  Release(devices);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 1;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const bool record = std::wcscmp(argv[1], L"record") == 0;
  // "record 5 out.txt" has its report at index 3, "sessions out.txt" at index 2. Any first word
  // but "record" is taken as "sessions".
  FILE* out = _wfopen(argv[record ? 3 : 2], L"w");
  if (!out) return 1;
  int rc = 0;
  if (record)
    rc = Record(_wtoi(argv[2]), out);
  else
    ListSessions(out);
  std::fclose(out);
  CoUninitialize();
  return rc;
}
