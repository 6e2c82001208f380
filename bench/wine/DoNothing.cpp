// The reference for the Wine figures: a Windows program that only waits. It makes one hidden
// top-level window (as every GUI program has at least one) and sits in its message loop, so
// whatever it costs is what Wine itself costs a program that has nothing to do.
#include <windows.h>

namespace {
LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.lpszClassName = L"DoNothing";
  RegisterClassExW(&wc);
  if (!CreateWindowExW(WS_EX_TOOLWINDOW, L"DoNothing", L"DoNothing", WS_POPUP, 0, 0, 0, 0, nullptr,
                       nullptr, instance, nullptr))
    return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
