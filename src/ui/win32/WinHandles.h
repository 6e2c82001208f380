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
  explicit TUnique(H Handle) : h_(Handle) {}
  ~TUnique() { reset(); }
  TUnique(TUnique&& O) noexcept : h_(std::exchange(O.h_, Invalid)) {}
  TUnique& operator=(TUnique&& O) noexcept {
    if (this != &O) { reset(); h_ = std::exchange(O.h_, Invalid); }
    return *this;
  }
  TUnique(const TUnique&) = delete;
  TUnique& operator=(const TUnique&) = delete;

  H get() const { return h_; }
  explicit operator bool() const { return h_ != Invalid; }
  H release() { return std::exchange(h_, Invalid); }
  void reset(H Handle = Invalid) {
    if (h_ != Invalid) Close(h_);
    h_ = Handle;
  }

 private:
  static constexpr H Invalid = nullptr;
  H h_ = Invalid;
};

inline void CloseWindowHandle(HWND Handle) { DestroyWindow(Handle); }
inline void CloseGdiObject(HGDIOBJ Handle) { DeleteObject(Handle); }
inline void CloseDc(HDC Handle) { DeleteDC(Handle); }
inline void CloseRegKey(HKEY Handle) { RegCloseKey(Handle); }
inline void CloseHook(HHOOK Handle) { UnhookWindowsHookEx(Handle); }
inline void CloseIcon(HICON Handle) { DestroyIcon(Handle); }
inline void CloseMenu(HMENU Handle) { DestroyMenu(Handle); }
inline void CloseKernelHandle(HANDLE Handle) { CloseHandle(Handle); }
inline void FreeLocal(void* P) { LocalFree(P); }
inline void FreeCoTask(void* P) { CoTaskMemFree(P); }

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
inline HANDLE FileOrNull(HANDLE Handle) { return Handle == INVALID_HANDLE_VALUE ? nullptr : Handle; }
using TLocalMemory = TUnique<void*, FreeLocal>;
using TCoTaskMemory = TUnique<void*, FreeCoTask>;

// A screen DC borrowed with GetDC and given back with ReleaseDC.
class TWindowDc {
 public:
  explicit TWindowDc(HWND W) : w_(W), dc_(GetDC(W)) {}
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
  TSelected(HDC Dc, HGDIOBJ Obj) : dc_(Dc), old_(SelectObject(Dc, Obj)) {}
  ~TSelected() { if (old_) SelectObject(dc_, old_); }
  TSelected(const TSelected&) = delete;
  TSelected& operator=(const TSelected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace ui::win32
