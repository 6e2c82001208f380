// Owners of native handles: each closes its handle exactly once, also on early returns and
// exceptions. Move-only; a null handle owns nothing (files: see FileOrNull).
#pragma once
#include "ui/win32/WinApi.h"

#include <utility>

namespace ui::win32 {

template <typename H, auto Close>
class TUnique {
 public:
  TUnique() = default;
  explicit TUnique(H h) : h_(h) {}
  ~TUnique() { reset(); }
  TUnique(TUnique&& o) noexcept : h_(std::exchange(o.h_, Invalid)) {}
  TUnique& operator=(TUnique&& o) noexcept {
    if (this != &o) { reset(); h_ = std::exchange(o.h_, Invalid); }
    return *this;
  }
  TUnique(const TUnique&) = delete;
  TUnique& operator=(const TUnique&) = delete;

  H get() const { return h_; }
  explicit operator bool() const { return h_ != Invalid; }
  H release() { return std::exchange(h_, Invalid); }
  void reset(H h = Invalid) {
    if (h_ != Invalid) Close(h_);
    h_ = h;
  }

 private:
  static constexpr H Invalid = nullptr;
  H h_ = Invalid;
};

inline void CloseWindowHandle(HWND h) { DestroyWindow(h); }
inline void CloseGdiObject(HGDIOBJ h) { DeleteObject(h); }
inline void CloseDc(HDC h) { DeleteDC(h); }
inline void CloseRegKey(HKEY h) { RegCloseKey(h); }
inline void CloseHook(HHOOK h) { UnhookWindowsHookEx(h); }
inline void CloseIcon(HICON h) { DestroyIcon(h); }
inline void CloseMenu(HMENU h) { DestroyMenu(h); }
inline void CloseKernelHandle(HANDLE h) { CloseHandle(h); }
inline void FreeLocal(void* p) { LocalFree(p); }
inline void FreeCoTask(void* p) { CoTaskMemFree(p); }

using TWindow = TUnique<HWND, CloseWindowHandle>;
using TGdiObject = TUnique<HGDIOBJ, CloseGdiObject>;
using TFontHandle = TUnique<HFONT, CloseGdiObject>;
using TBitmapHandle = TUnique<HBITMAP, CloseGdiObject>;
using TMemoryDc = TUnique<HDC, CloseDc>;
using TRegKey = TUnique<HKEY, CloseRegKey>;
using THookOwner = TUnique<HHOOK, CloseHook>;
using TIconHandle = TUnique<HICON, CloseIcon>;
using TMenuHandle = TUnique<HMENU, CloseMenu>;
using TFile = TUnique<HANDLE, CloseKernelHandle>;
// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null.
inline HANDLE FileOrNull(HANDLE h) { return h == INVALID_HANDLE_VALUE ? nullptr : h; }
using TLocalMemory = TUnique<void*, FreeLocal>;
using TCoTaskMemory = TUnique<void*, FreeCoTask>;

// A screen DC borrowed with GetDC and given back with ReleaseDC.
class TWindowDc {
 public:
  explicit TWindowDc(HWND w) : w_(w), dc_(GetDC(w)) {}
  ~TWindowDc() { if (dc_) ReleaseDC(w_, dc_); }
  TWindowDc(const TWindowDc&) = delete;
  TWindowDc& operator=(const TWindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND w_;
  HDC dc_;
};

// Selects an object into a DC for one scope and puts the previous one back.
class TSelected {
 public:
  TSelected(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
  ~TSelected() { if (old_) SelectObject(dc_, old_); }
  TSelected(const TSelected&) = delete;
  TSelected& operator=(const TSelected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace ui::win32
