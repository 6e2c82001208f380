// Walks the accessibility tree of a running window, as a screen reader reads it, and prints
// one line per element: depth, role number, name, value and state bits, tab-separated, in
// UTF-8. Usage: LullwickAccessibleWalk <window class>. Exit code 0 when the tree was read,
// 2 when the window is not there, 3 when it gave no accessible object.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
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

std::string Text(HRESULT hr, BSTR b) {
  std::string s = SUCCEEDED(hr) ? Utf8(b) : std::string();
  if (b) SysFreeString(b);
  return s;
}

void Print(IAccessible* acc, VARIANT child, int depth) {
  BSTR name = nullptr, value = nullptr;
  VARIANT role, state;
  VariantInit(&role);
  VariantInit(&state);
  const std::string n = Text(acc->get_accName(child, &name), name);
  const std::string v = Text(acc->get_accValue(child, &value), value);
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
      if (SUCCEEDED(c.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&sub)))) {
        Walk(sub, depth + 1);
        sub->Release();
      }
    } else if (c.vt == VT_I4) {
      Print(acc, c, depth + 1);
    }
    VariantClear(&c);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 1;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HWND window = FindWindowW(argv[1], nullptr);
  if (!window) return 2;
  IAccessible* acc = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&acc))) || !acc)
    return 3;
  Walk(acc, 0);
  acc->Release();
  std::fflush(stdout);
  CoUninitialize();
  return 0;
}
