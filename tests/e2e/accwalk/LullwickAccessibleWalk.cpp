// An accessibility client, as a screen reader is one, for a running window.
//   LullwickAccessibleWalk <window class>
//     walks the tree through AccessibleChildren and prints one line per element: depth,
//     role number, name, value and state bits, tab-separated, in UTF-8.
//   LullwickAccessibleWalk <window class> --events <seconds>
//     prints "ready", then for that many seconds one line per event the window raises:
//     "event", the event code in hex, the child id, and the element's name and value as the
//     event's object reports them.
// Exit code 0 when it worked, 2 when the window is not there, 3 when it gave no accessible
// object, 4 when the event hook could not be set.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
  if (!text) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? size_t(n - 1) : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

// One text property; the BSTR is read only after the call has filled it.
template <class Getter>
std::string TextOf(Getter get) {
  BSTR b = nullptr;
  const HRESULT hr = get(&b);
  std::string s = SUCCEEDED(hr) ? Utf8(b) : std::string();
  if (b) SysFreeString(b);
  return s;
}

std::string NameOf(IAccessible* acc, VARIANT child) {
  return TextOf([&](BSTR* b) { return acc->get_accName(child, b); });
}
std::string ValueOf(IAccessible* acc, VARIANT child) {
  return TextOf([&](BSTR* b) { return acc->get_accValue(child, b); });
}

void Print(IAccessible* acc, VARIANT child, int depth) {
  VARIANT role, state;
  VariantInit(&role);
  VariantInit(&state);
  const std::string n = NameOf(acc, child);
  const std::string v = ValueOf(acc, child);
  acc->get_accRole(child, &role);
  acc->get_accState(child, &state);
  std::printf("%d\t%ld\t%s\t%s\t%lx\n", depth, role.vt == VT_I4 ? long(role.lVal) : -1L, n.c_str(),
              v.c_str(), state.vt == VT_I4 ? (unsigned long)(state.lVal) : 0UL);
}

void Walk(IAccessible* acc, int depth) {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  Print(acc, self, depth);
  long count = 0;
  if (FAILED(acc->get_accChildCount(&count)) || count <= 0) return;
  std::vector<VARIANT> children(static_cast<size_t>(count));
  long got = 0;
  if (FAILED(AccessibleChildren(acc, 0, count, children.data(), &got))) return;
  for (long i = 0; i < got; ++i) {
    VARIANT& c = children[size_t(i)];
    if (c.vt == VT_DISPATCH && c.pdispVal) {
      IAccessible* sub = nullptr;
      if (SUCCEEDED(c.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&sub)))) {
        Walk(sub, depth + 1);
        sub->Release();
      }
    } else if (c.vt == VT_I4) {
      Print(acc, c, depth + 1);
    }
    VariantClear(&c);
  }
}

HWND gWindow = nullptr;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (hwnd != gWindow || object != OBJID_CLIENT) return;
  IAccessible* acc = nullptr;
  VARIANT v;
  VariantInit(&v);
  std::string name, value;
  if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, DWORD(object), DWORD(child), &acc, &v)) && acc) {
    name = NameOf(acc, v);
    value = ValueOf(acc, v);
    acc->Release();
  }
  VariantClear(&v);
  std::printf("event\t%lx\t%ld\t%s\t%s\n", (unsigned long)event, long(child), name.c_str(), value.c_str());
  std::fflush(stdout);
}

int WatchEvents(double seconds) {
  DWORD pid = 0;
  GetWindowThreadProcessId(gWindow, &pid);
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent,
                                       pid, 0, WINEVENT_OUTOFCONTEXT);
  if (!hook) return 4;
  std::printf("ready\n");
  std::fflush(stdout);
  const ULONGLONG end = GetTickCount64() + ULONGLONG(seconds * 1000);
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  UnhookWinEvent(hook);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 1;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  gWindow = FindWindowW(argv[1], nullptr);
  if (!gWindow) return 2;
  int rc = 0;
  if (argc >= 4 && std::wcscmp(argv[2], L"--events") == 0) {
    rc = WatchEvents(_wtof(argv[3]));
  } else {
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(gWindow, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&acc))) || !acc)
      return 3;
    Walk(acc, 0);
    acc->Release();
  }
  std::fflush(stdout);
  CoUninitialize();
  return rc;
}
