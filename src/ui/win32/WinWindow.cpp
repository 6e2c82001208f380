// Native windows for forms. The core owns every decision (closing, what a key does, which
// control is under the pointer); this file only turns messages into calls and back.
#include "ui/win32/WinWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ui/Forms.h"
#include "ui/UpdateRegion.h"
#include "ui/win32/WinWindowSystem.h"
#include "ui/win32/WinCanvas.h"
#include "ui/win32/WinIcon.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

namespace {

struct TStyles {
  DWORD style = 0, exStyle = 0;
};

TStyles StylesOf(const TWindowStyle& Form) {
  TStyles s;
  TBorderIcons icons = Form.BorderIcons;
  switch (Form.BorderStyle) {
    case bsNone:
      s.style = WS_POPUP | WS_CLIPCHILDREN;
      break;
    case bsSingle:
    case bsSizeable:
      s.style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
      if (Form.BorderStyle == bsSizeable) s.style |= WS_THICKFRAME;
      if (icons & biSystemMenu) {
        s.style |= WS_SYSMENU;
        if (icons & biMinimize) s.style |= WS_MINIMIZEBOX;
        if (icons & biMaximize) s.style |= WS_MAXIMIZEBOX;
      }
      break;
  }
  if (Form.Topmost()) s.exStyle |= WS_EX_TOPMOST;
  switch (Form.ShowInTaskBar) {
    case stNever:
      // A tool window gets no task-bar button. Not an owned window: when an owned window
      // closes, the system activates its owner, and a hidden owner would take the keyboard.
      s.exStyle |= WS_EX_TOOLWINDOW;
      break;
    case stAlways:
      s.exStyle |= WS_EX_APPWINDOW;
      break;
    case stDefault:
      break;
  }
  return s;
}

// The window classes, registered once under the application's name: "<name>.Frame" for
// windows with a border and caption, "<name>.Popup" for borderless ones.
struct TClasses {
  std::wstring frame, popup;
};

const TClasses& Classes(WNDPROC Proc) {
  static const TClasses classes = [Proc] {
    TClasses c{Win32().ClassName(L"Frame"), Win32().ClassName(L"Popup")};
    HINSTANCE inst = GetModuleHandleW(nullptr);
    for (const std::wstring* name : {&c.frame, &c.popup}) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = Proc;
      wc.hInstance = inst;
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.hbrBackground = nullptr;  // the core paints the background itself
      // Each window keeps its DC: a paint then finds it as the last one left it, instead of
      // setting up a fresh one (stock font and all) ten times a second on a break screen.
      wc.style = CS_OWNDC;
      wc.lpszClassName = name->c_str();
      RegisterClassExW(&wc);
    }
    return c;
  }();
  return classes;
}

RECT ToRECT(const TRect& R) { return RECT{R.Left, R.Top, R.Right, R.Bottom}; }

}  // namespace

TSize FrameSizeOf(const TWindowStyle& Style, int Ppi) {
  const TStyles s = StylesOf(Style);
  RECT r{0, 0, 0, 0};
  // The frame's metrics at a given density exist from Windows 10 1607 on; before that (and
  // under an older Wine) the system's own density is the only one.
  using TAdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<TAdjustForDpi>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  const BOOL ok = adjustForDpi ? adjustForDpi(&r, s.style, FALSE, s.exStyle, UINT(Ppi))
                               : AdjustWindowRectEx(&r, s.style, FALSE, s.exStyle);
  if (!ok) return {};
  return {int(r.right - r.left), int(r.bottom - r.top)};
}

// --- band buffer ---

HDC TBandBuffer::Prepare(HDC Reference, int Width) {
  if (Width <= 0) return nullptr;
  if (dc_ && Width <= width_) return dc_.get();
  Reset();
  const int rows = std::max(1, kBytes / (Width * 4));
  const BITMAPINFO bmi = TopDownBgrxInfo(Width, rows);
  void* bits = nullptr;
  TMemoryDc dc(CreateCompatibleDC(Reference));
  TBitmapHandle bmp(CreateDIBSection(Reference, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dc || !bmp) return nullptr;
  oldBitmap_ = SelectObject(dc.get(), bmp.get());
  Win32().Fonts().SettleDc(dc.get());
  dc_ = std::move(dc);
  bitmap_ = std::move(bmp);
  width_ = Width;
  rows_ = rows;
  return dc_.get();
}

void TBandBuffer::Reset() {
  // The bitmap must leave the DC before either is deleted.
  if (dc_ && oldBitmap_) SelectObject(dc_.get(), oldBitmap_);
  oldBitmap_ = nullptr;
  bitmap_.reset();
  dc_.reset();
  width_ = rows_ = 0;
}

// --- creation and properties ---

TWin32Window::TWin32Window(TForm& Form, const TWindowParams& Params) : form_(Form), style_(Params.Style) {
  const TClasses& classes = Classes(&TWin32Window::WndProc);
  TStyles s = StylesOf(style_);
  const TRect& b = Params.Bounds;
  std::wstring caption = Widen(Params.Caption);
  const std::wstring& windowClass = style_.BorderStyle == bsNone ? classes.popup : classes.frame;
  hwnd_ = CreateWindowExW(s.exStyle, windowClass.c_str(), caption.c_str(), s.style, b.Left, b.Top,
                          b.Width(), b.Height(), nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) throw std::runtime_error("Cannot create a window: " + SystemMessage(GetLastError()));
  if (Params.Icon) SetIcon(*Params.Icon);
  else UseApplicationIcon();
  // The class keeps a DC for each window: taken once here, it stays the window's until the
  // window goes, so no paint asks the system for one.
  ownDc_ = GetDC(hwnd_);
  if (ownDc_) Win32().Fonts().SettleDc(ownDc_);
  accessible_ = std::make_shared<TAccessibleRoot>(TAccessibleRoot{&form_, hwnd_});
  Win32().AddWindow(this);
  created_ = true;
}

TWin32Window::~TWin32Window() {
  Win32().RemoveWindow(this);
  if (accessible_) accessible_->Form = nullptr;  // objects still held answer "disconnected"
  destroying_ = true;
  tooltip_.reset();
  pending_.clear();
  if (hwnd_) {
    if (ownDc_) ReleaseDC(hwnd_, ownDc_);
    ownDc_ = nullptr;
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void TWin32Window::SetCaption(const std::string& Text) {
  SetWindowTextW(hwnd_, Widen(Text).c_str());
}

namespace {
// The extra system menu command's id: below the system's own SC_ commands (0xF000 and up),
// with its low four bits clear, as WM_SYSCOMMAND's handling requires.
constexpr UINT kExtraSysCommand = 0x0010;
}  // namespace

void TWin32Window::SetSystemMenuCommand(const std::string& Caption) {
  HMENU menu = GetSystemMenu(hwnd_, FALSE);  // the window's own copy, destroyed with it
  if (!menu) return;
  if (Caption.empty()) {
    if (systemMenuExtra_) {
      DeleteMenu(menu, kExtraSysCommand, MF_BYCOMMAND);
      const int count = GetMenuItemCount(menu);
      if (count > 0) DeleteMenu(menu, UINT(count - 1), MF_BYPOSITION);  // the separator
      systemMenuExtra_ = false;
    }
    return;
  }
  const std::wstring text = Widen(Caption);
  if (systemMenuExtra_) {
    ModifyMenuW(menu, kExtraSysCommand, MF_BYCOMMAND | MF_STRING, kExtraSysCommand, text.c_str());
  } else if (AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) &&
             AppendMenuW(menu, MF_STRING, kExtraSysCommand, text.c_str())) {
    systemMenuExtra_ = true;
  }
}

void TWin32Window::ApplyStyle(const TWindowStyle& Style) {
  const bool keepFrame = style_.KeepsFrame(Style);
  style_ = Style;
  if (keepFrame) return;
  TStyles s = StylesOf(style_);
  DWORD visible = GetWindowLongPtrW(hwnd_, GWL_STYLE) & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  SetWindowLongPtrW(hwnd_, GWL_STYLE, LONG_PTR(s.style | visible));
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, LONG_PTR(s.exStyle & ~WS_EX_TOPMOST));
  // Topmost is a z-order band, changed only through SetWindowPos.
  SetWindowPos(hwnd_, (s.exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWin32Window::SetBounds(const TRect& Outer) {
  SetWindowPos(hwnd_, nullptr, Outer.Left, Outer.Top, Outer.Width(), Outer.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Window::SetClientSize(TSize Client) {
  // The frame's thickness is whatever the window has now: outer minus client.
  RECT w{}, c{};
  GetWindowRect(hwnd_, &w);
  GetClientRect(hwnd_, &c);
  int fw = (w.right - w.left) - (c.right - c.left);
  int fh = (w.bottom - w.top) - (c.bottom - c.top);
  SetWindowPos(hwnd_, nullptr, 0, 0, Client.Width + fw, Client.Height + fh,
               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

TRect TWin32Window::Bounds() const {
  RECT w{};
  GetWindowRect(hwnd_, &w);
  return {int(w.left), int(w.top), int(w.right), int(w.bottom)};
}

TSize TWin32Window::ClientSize() const {
  RECT c{};
  GetClientRect(hwnd_, &c);
  return {int(c.right - c.left), int(c.bottom - c.top)};
}

void TWin32Window::SetIcon(const TRgba16Image& Icon) {
  TIconHandle big = MakeIcon(Icon, GetSystemMetrics(SM_CXICON));
  TIconHandle small = MakeIcon(Icon, GetSystemMetrics(SM_CXSMICON));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, LPARAM(big.get()));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, LPARAM(small.get()));
  // The window now shows the new icons; the old ones may go.
  iconBig_ = std::move(big);
  iconSmall_ = std::move(small);
  ownIcon_ = true;
}

void TWin32Window::UseApplicationIcon() {
  if (ownIcon_ || !hwnd_) return;
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, LPARAM(Win32().AppIconBig()));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, LPARAM(Win32().AppIconSmall()));
}

// --- showing ---

void TWin32Window::Show(TWindowState State) {
  if (!shownOnce_ && style_.Position == poScreenCenter) {
    const TRect b = Bounds();
    if (const std::optional<TPoint> at = ScreenCentre(Win32().Monitors(), {b.Width(), b.Height()}))
      SetWindowPos(hwnd_, nullptr, at->X, at->Y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  shownOnce_ = true;
  int cmd = State == wsMinimized ? SW_SHOWMINIMIZED : State == wsMaximized ? SW_SHOWMAXIMIZED
                                                                           : SW_SHOW;
  if (State == wsNormal && IsIconic(hwnd_)) cmd = SW_RESTORE;
  ShowWindow(hwnd_, cmd);
  ReportBounds();
}

void TWin32Window::Hide() { ShowWindow(hwnd_, SW_HIDE); }

void TWin32Window::ShowOnTop() {
  if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
  if (!IsWindowVisible(hwnd_)) Show(wsNormal);
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ForceForeground();
}

// Windows lets a background process take the foreground only when it has received the last
// input event. The common workarounds: attaching our input queue to the foreground thread
// (AttachThreadInput) can block us behind a hung program; a simulated Alt press can stay
// stuck or open a menu in the program beneath. We send one press and release of an
// unassigned virtual key in a single SendInput call: no program reacts to that key, the
// release cannot be separated from the press, and afterwards the last input is ours, so the
// second SetForegroundWindow is allowed.
void TWin32Window::ForceForeground() {
  if (GetForegroundWindow() == hwnd_) return;
  if (SetForegroundWindow(hwnd_) && GetForegroundWindow() == hwnd_) return;
  constexpr WORD kUnassignedKey = 0xE8;
  INPUT in[2]{};
  in[0].type = INPUT_KEYBOARD;
  in[0].ki.wVk = kUnassignedKey;
  in[1] = in[0];
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
}

void TWin32Window::BringToFront() {
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (IsWindowVisible(hwnd_)) ForceForeground();
}

void TWin32Window::Minimize() { ShowWindow(hwnd_, SW_MINIMIZE); }
void TWin32Window::Restore() { ShowWindow(hwnd_, SW_RESTORE); }
bool TWin32Window::IsVisible() const { return IsWindowVisible(hwnd_) != FALSE; }
bool TWin32Window::IsActive() const { return active_; }
bool TWin32Window::IsMinimized() const { return IsIconic(hwnd_) != FALSE; }

void TWin32Window::Invalidate() {
  pending_.clear();  // the whole window comes through WM_PAINT
  pendingErase_ = false;
  ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void TWin32Window::InvalidateRect(const TRect& R, bool Erase) {
  if (R.IsEmpty() || !hwnd_) return;
  pending_.push_back(R);
  pendingErase_ = pendingErase_ || Erase;
  Win32().InvalidationPending();
}

void TWin32Window::FlushInvalidation() {
  if (pending_.empty()) return;
  std::vector<TRect> parts;
  parts.swap(pending_);
  const bool erase = pendingErase_;
  pendingErase_ = false;
  if (!hwnd_ || destroying_) return;
  // A double-buffered window on the screen paints what it asked for at once, through the
  // band buffer onto its own DC: no update region, no WM_PAINT, and under Wine none of the
  // server calls that come with them (the region handed over and read back, the paint's DC
  // and its visible region). The DC's drawing is clipped to what is visible; what another
  // window covers, or what is not on the screen yet, the system asks for as WM_PAINT when
  // it shows.
  if (style_.DoubleBuffered && paintedOnce_ && ownDc_ && IsWindowVisible(hwnd_) && !IsIconic(hwnd_)) {
    RECT c{};
    GetClientRect(hwnd_, &c);
    bool painted = true;
    for (const TRect& r : UpdateRectangles(parts, {int(c.left), int(c.top), int(c.right), int(c.bottom)}))
      painted = PaintThroughBand(ownDc_, r, form_) && painted;
    if (painted) return;
  }
  for (const TRect& r : parts) {
    RECT rc = ToRECT(r);
    ::InvalidateRect(hwnd_, &rc, erase ? TRUE : FALSE);
  }
}

void TWin32Window::KeyboardCuesShown() {
  // The system keeps the window's UI state: it answers with WM_UPDATEUISTATE.
  if (hwnd_) SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void TWin32Window::NotifyAccessible(TAccEvent Event, TAccId Id) {
  if (hwnd_ && created_ && !destroying_) RaiseAccessibleEvent(hwnd_, Event, Id);
}

// --- messages ---

void TWin32Window::ReportBounds() {
  if (!created_ || destroying_) return;
  form_.HandleNativeBoundsChanged(Bounds(), ClientSize());
}

namespace {

// The rectangles a paint is to cover, in client coordinates: the parts of the DC's system
// region (the update region within the visible one, in screen coordinates) by the toolkit's
// rule (UpdateRectangles), cut to the paint's bounding rectangle; that rectangle alone when
// the region cannot be read.
std::vector<TRect> PaintRectangles(HWND Hwnd, HDC Dc, const RECT& Bounds) {
  const TRect box{int(Bounds.left), int(Bounds.top), int(Bounds.right), int(Bounds.bottom)};
  TGdiObject region(CreateRectRgn(0, 0, 0, 0));
  if (!region || GetRandomRgn(Dc, static_cast<HRGN>(region.get()), SYSRGN) != 1) return {box};
  POINT origin{0, 0};
  ClientToScreen(Hwnd, &origin);
  OffsetRgn(static_cast<HRGN>(region.get()), -origin.x, -origin.y);
  const DWORD size = GetRegionData(static_cast<HRGN>(region.get()), 0, nullptr);
  if (size == 0) return {box};
  std::vector<uint8_t> data(size);
  auto* rd = reinterpret_cast<RGNDATA*>(data.data());
  if (GetRegionData(static_cast<HRGN>(region.get()), size, rd) != size) return {box};
  const RECT* r = reinterpret_cast<const RECT*>(rd->Buffer);
  std::vector<TRect> parts;
  for (DWORD i = 0; i < rd->rdh.nCount; ++i)
    parts.push_back({int(r[i].left), int(r[i].top), int(r[i].right), int(r[i].bottom)});
  return UpdateRectangles(parts, box);
}

}  // namespace

void TWin32Window::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd_, &ps);
  if (!dc) return;
  // Only what was asked for is repainted: the ring's end and the digits of a break screen
  // are two small rectangles, whose bounding box may be much larger.
  for (const TRect& r : PaintRectangles(hwnd_, dc, ps.rcPaint)) {
    if (r.IsEmpty()) continue;
    if (style_.DoubleBuffered) PaintBuffered(dc, r);
    else PaintDirect(dc, r);
  }
  EndPaint(hwnd_, &ps);
}

void TWin32Window::PaintDirect(HDC Dc, const TRect& R) {
  TGdiCanvasTarget target(Dc, Win32().Fonts());
  target.SetClip(R);
  form_.HandlePaint(target, R);
}

bool PaintThroughBand(HDC Dc, const TRect& R, TForm& Form) {
  TBandBuffer& buffer = Win32().BandBuffer();
  HDC mem = buffer.Prepare(Dc, R.Width());
  if (!mem) return false;
  for (int top = R.Top; top < R.Bottom; top += buffer.Rows()) {
    const TRect band{R.Left, top, R.Right, std::min(top + buffer.Rows(), R.Bottom)};
    // The band's client coordinates land at the buffer's top-left corner.
    SetViewportOrgEx(mem, -band.Left, -band.Top, nullptr);
    {
      TGdiCanvasTarget target(mem, Win32().Fonts());
      target.SetClip(band);
      Form.HandlePaint(target, band);
    }
    BitBlt(Dc, band.Left, band.Top, band.Width(), band.Height(), mem, band.Left, band.Top, SRCCOPY);
  }
  SetViewportOrgEx(mem, 0, 0, nullptr);
  return true;
}

void TWin32Window::PaintBuffered(HDC Dc, const TRect& R) {
  if (!PaintThroughBand(Dc, R, form_)) PaintDirect(Dc, R);
}

TShiftState TWin32Window::KeyShift() const {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) s |= ssShift;
  if (GetKeyState(VK_MENU) & 0x8000) s |= ssAlt;
  if (GetKeyState(VK_CONTROL) & 0x8000) s |= ssCtrl;
  return s;
}

TShiftState TWin32Window::MouseShift(WPARAM Keys) const {
  TShiftState s = 0;
  if (Keys & MK_SHIFT) s |= ssShift;
  if (Keys & MK_CONTROL) s |= ssCtrl;
  if (GetKeyState(VK_MENU) & 0x8000) s |= ssAlt;
  if (Keys & MK_LBUTTON) s |= ssLeft;
  if (Keys & MK_RBUTTON) s |= ssRight;
  if (Keys & MK_MBUTTON) s |= ssMiddle;
  return s;
}

void TWin32Window::ButtonDown(TMouseButton B, WPARAM WParam, LPARAM LParam) {
  // Capture keeps the moves and the release coming while the button is held outside.
  if (buttonsDown_++ == 0) SetCapture(hwnd_);
  form_.HandleMouseDown(B, MouseShift(WParam), {GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)});
}

void TWin32Window::ButtonUp(TMouseButton B, WPARAM WParam, LPARAM LParam) {
  TPoint p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
  if (buttonsDown_ > 0 && --buttonsDown_ == 0 && GetCapture() == hwnd_) {
    // Our own release of the capture is not a loss of it: the release goes on below.
    releasingCapture_ = true;
    ReleaseCapture();
    releasingCapture_ = false;
  }
  form_.HandleMouseUp(B, MouseShift(WParam), p);
  // Released outside: no move will follow here, so the pointer has left.
  if (buttonsDown_ == 0 && !form_.ClientRect().Contains(p)) {
    trackingLeave_ = false;
    form_.HandleMouseLeaveWindow();
  }
}

void TWin32Window::UpdateHint(TPoint Client) {
  std::wstring hint = Widen(form_.HintAt(Client));
  if (hint == hintText_) return;
  hintText_ = hint;
  if (!tooltip_) {
    if (hint.empty()) return;
    tooltip_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
    if (!tooltip_) return;
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = UINT_PTR(hwnd_);
    ti.lpszText = const_cast<wchar_t*>(hintText_.c_str());
    SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, LPARAM(&ti));
    SendMessageW(tooltip_.get(), TTM_SETMAXTIPWIDTH, 0, 400);
  }
  // One tool covers the client area; its text follows the control under the pointer.
  SendMessageW(tooltip_.get(), TTM_POP, 0, 0);
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = hwnd_;
  ti.uId = UINT_PTR(hwnd_);
  ti.lpszText = const_cast<wchar_t*>(hintText_.c_str());
  SendMessageW(tooltip_.get(), TTM_UPDATETIPTEXTW, 0, LPARAM(&ti));
  SendMessageW(tooltip_.get(), TTM_ACTIVATE, hintText_.empty() ? FALSE : TRUE, 0);
}

LRESULT CALLBACK TWin32Window::WndProc(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(LParam);
    auto* self = static_cast<TWin32Window*>(cs->lpCreateParams);
    self->hwnd_ = Hwnd;
    SetWindowLongPtrW(Hwnd, GWLP_USERDATA, LONG_PTR(self));
  }
  auto* self = reinterpret_cast<TWin32Window*>(GetWindowLongPtrW(Hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  // No exception may unwind through the system's frames.
  LRESULT result = 0;
  RunGuarded([&] { result = self->OnMessage(Msg, WParam, LParam); });
  Win32().FlushInvalidations();
  return result;
}

LRESULT TWin32Window::OnMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers the background itself
    case WM_PAINT:
      Paint();
      paintedOnce_ = true;
      return 0;
    case WM_CLOSE:
      form_.HandleCloseRequest();  // the core decides; it may hide, keep or end
      return 0;
    case WM_ACTIVATE:
      active_ = LOWORD(WParam) != WA_INACTIVE;
      if (!active_) form_.HandleDeactivated();
      break;
    case WM_SYSCOMMAND:
      if ((WParam & 0xFFF0) == kExtraSysCommand && systemMenuExtra_) {
        form_.HandleSystemMenuCommand();
        return 0;
      }
      if ((WParam & 0xFFF0) == SC_MINIMIZE) {
        LRESULT r = DefWindowProcW(hwnd_, Msg, WParam, LParam);
        form_.HandleMinimized();
        return r;
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      TShiftState shift = KeyShift();
      if (LParam & (LPARAM(1) << 30)) shift |= ssRepeat;  // the key was already down
      swallowChar_ = form_.HandleKeyDown(TKey(WParam), shift);
      // A consumed system key must not reach DefWindowProc, which would turn Alt+F4 into a
      // close and Alt+Space into the system menu.
      if (swallowChar_) return 0;
      break;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      if (swallowChar_) {
        swallowChar_ = false;
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: ButtonDown(mbLeft, WParam, LParam); return 0;
    case WM_RBUTTONDOWN: ButtonDown(mbRight, WParam, LParam); return 0;
    case WM_MBUTTONDOWN: ButtonDown(mbMiddle, WParam, LParam); return 0;
    case WM_LBUTTONUP: ButtonUp(mbLeft, WParam, LParam); return 0;
    case WM_RBUTTONUP: ButtonUp(mbRight, WParam, LParam); break;  // DefWindowProc: WM_CONTEXTMENU
    case WM_MBUTTONUP: ButtonUp(mbMiddle, WParam, LParam); return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (a modal box opening, a drag elsewhere): the press
      // ends here and for the toolkit, so no later press goes to the control that held it.
      if (HWND(LParam) != hwnd_ && !releasingCapture_) {
        buttonsDown_ = 0;
        form_.HandleCaptureLost();
      }
      return 0;
    case WM_MOUSEMOVE: {
      // The pointer came here from another of our windows that is still tracked for its
      // leave: that window has been left (Wine does not always say so, and then keeps
      // polling the pointer for it five times a second).
      TRACKMOUSEEVENT tracked{};
      tracked.cbSize = sizeof(tracked);
      tracked.dwFlags = TME_QUERY;
      if (TrackMouseEvent(&tracked) && tracked.hwndTrack && tracked.hwndTrack != hwnd_ &&
          (tracked.dwFlags & TME_LEAVE)) {
        const HWND left = tracked.hwndTrack;
        tracked.dwFlags = TME_CANCEL | TME_LEAVE;
        TrackMouseEvent(&tracked);
        SendMessageW(left, WM_MOUSELEAVE, 0, 0);
      }
      TPoint p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
      form_.HandleMouseMove(MouseShift(WParam), p);
      // Leaving the window matters only to a hovered control (its hover look goes). Under
      // Wine a window tracked for its leave has the pointer polled two or three times a
      // second, so it is tracked only while a control is hovered.
      const bool wanted = form_.HoverControl() != nullptr;
      if (wanted != trackingLeave_) {
        TRACKMOUSEEVENT t{};
        t.cbSize = sizeof(t);
        t.dwFlags = wanted ? TME_LEAVE : TME_LEAVE | TME_CANCEL;
        t.hwndTrack = hwnd_;
        if (TrackMouseEvent(&t)) trackingLeave_ = wanted;
      }
      UpdateHint(p);
      return 0;
    }
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      // While a button is held the capture still reports moves; the release settles it.
      if (buttonsDown_ == 0) form_.HandleMouseLeaveWindow();
      return 0;
    case WM_MOUSEWHEEL: {
      POINT pt{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};  // screen coordinates
      ScreenToClient(hwnd_, &pt);
      form_.HandleMouseWheel(MouseShift(GET_KEYSTATE_WPARAM(WParam)), GET_WHEEL_DELTA_WPARAM(WParam),
                             {int(pt.x), int(pt.y)});
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(LParam) == HTCLIENT) {
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(hwnd_, &pt);
        TCursor c = form_.CursorAt({int(pt.x), int(pt.y)});
        SetCursor(LoadCursorW(nullptr, c == crHandPoint ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(LParam);
      if (!(wp->flags & SWP_NOSIZE) || !(wp->flags & SWP_NOMOVE)) ReportBounds();
      break;  // DefWindowProc sends WM_SIZE and WM_MOVE
    }
    case WM_SETFOCUS:
      form_.HandleFocusChanged(true);
      return 0;
    case WM_KILLFOCUS:
      form_.HandleFocusChanged(false);
      return 0;
    case WM_UPDATEUISTATE: {
      const LRESULT r = DefWindowProcW(hwnd_, Msg, WParam, LParam);
      const LRESULT state = SendMessageW(hwnd_, WM_QUERYUISTATE, 0, 0);
      form_.HandleKeyboardCues(!(state & UISF_HIDEFOCUS));
      return r;
    }
    case WM_GETOBJECT:
      // Only the client area is ours; the frame, title bar and the rest stay the system's.
      if (LONG(LParam) == LONG(OBJID_CLIENT) && accessible_)
        if (LRESULT r = AccessibleClientResult(accessible_, WParam)) return r;
      break;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      if (Msg == WM_SETTINGCHANGE && WParam == SPI_SETWORKAREA) Win32().MonitorsChanged();
      Win32().RefreshDisplaySettings();
      form_.HandleDisplayChange();
      break;
    case WM_DPICHANGED:
      // The program lays itself out once for the system density; keep the pixel size. A
      // monitor's density is read again.
      Win32().MonitorsChanged();
      return 0;
    case WM_DESTROY:
      if (!destroying_) {
        // Destroyed from outside (its owner went away): the form must forget us.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        destroying_ = true;
        hwnd_ = nullptr;
        if (accessible_) accessible_->Form = nullptr;
        form_.HandleNativeDestroyed();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, Msg, WParam, LParam);
}

}  // namespace ui::win32
