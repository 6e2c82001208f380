// The reference for the Wine figures: a Windows program that only waits. It makes one hidden
// top-level window (as every GUI program has at least one) and sits in its message loop, so
// whatever it costs is what Wine itself costs a program that has nothing to do.
//
// With --fullscreen SECONDS it also opens, that many seconds after it starts, one plain
// borderless topmost window over each monitor, painted once in black and never again: what
// the platform itself costs a program that covers every screen, the floor of a break's
// memory.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {
constexpr UINT_PTR kOpenTimer = 1;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK CoverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

BOOL CALLBACK OpenCover(HMONITOR monitor, HDC, LPRECT, LPARAM instance) {
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  if (!GetMonitorInfoW(monitor, &mi)) return TRUE;
  const RECT& r = mi.rcMonitor;
  HWND w = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"DoNothing.Cover", L"DoNothing cover",
                           WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                           nullptr, reinterpret_cast<HINSTANCE>(instance), nullptr);
  if (w) ShowWindow(w, SW_SHOW);
  return TRUE;
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  UINT coverAfterMs = 0;
  for (int i = 1; argv && i + 1 < argc; ++i)
    if (std::wcscmp(argv[i], L"--fullscreen") == 0) coverAfterMs = UINT(_wtoi(argv[i + 1])) * 1000;
  if (argv) LocalFree(argv);

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.lpszClassName = L"DoNothing";
  RegisterClassExW(&wc);
  WNDCLASSEXW cover = wc;
  cover.lpfnWndProc = CoverProc;
  cover.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cover.lpszClassName = L"DoNothing.Cover";
  RegisterClassExW(&cover);
  HWND main = CreateWindowExW(WS_EX_TOOLWINDOW, L"DoNothing", L"DoNothing", WS_POPUP, 0, 0, 0, 0,
                              nullptr, nullptr, instance, nullptr);
  if (!main) return 1;
  if (coverAfterMs > 0) SetTimer(main, kOpenTimer, coverAfterMs, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == main && msg.wParam == kOpenTimer) {
      KillTimer(main, kOpenTimer);
      EnumDisplayMonitors(nullptr, nullptr, OpenCover, reinterpret_cast<LPARAM>(instance));
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
