// The window system's core: process-wide set-up (pixel-density awareness, common controls),
// the helper window and its messages, the message loop, the error report, and the screen's
// monitors.
#include "ui/win32/WinWindowSystem.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/win32/WinCanvas.h"
#include "ui/win32/WinIcon.h"
#include "ui/win32/WinText.h"
#include "ui/win32/WinTimer.h"
#include "ui/win32/WinTray.h"
#include "ui/win32/WinWindow.h"

namespace ui::win32 {

namespace {

TWin32WindowSystem* gSystem = nullptr;  // not owned: the installed backend owns it

// Per-monitor awareness (v2) where the system has it, loaded by name because older systems
// lack the export; the system-wide awareness otherwise.
void DeclareDpiAwareness() {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  using TSetContext = BOOL(WINAPI*)(HANDLE);
  auto setContext = user32 ? reinterpret_cast<TSetContext>(reinterpret_cast<void (*)()>(
                                 GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                           : nullptr;
  const HANDLE kPerMonitorV2 = reinterpret_cast<HANDLE>(intptr_t(-4));
  if (setContext && setContext(kPerMonitorV2)) return;
  SetProcessDPIAware();
}

int SystemPixelsPerInch() {
  TWindowDc screen(nullptr);
  int ppi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  return ppi > 0 ? ppi : 96;
}

// GetDpiForMonitor lives in shcore, which older systems lack.
int MonitorPixelsPerInch(HMONITOR Monitor, int Fallback) {
  static auto getDpi = []() {
    using TGetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return shcore ? reinterpret_cast<TGetDpi>(reinterpret_cast<void (*)()>(
                        GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  UINT x = 0, y = 0;
  if (getDpi && getDpi(Monitor, 0 /* effective */, &x, &y) == S_OK && y > 0) return int(y);
  return Fallback;
}

// The system timer that carries the toolkit's timer queue; toolkit ids count up from 1.
constexpr UINT_PTR kQueueTimerId = 0x7FFF0000;

// Milliseconds on the performance counter: finer than the tick count, which moves in
// steps of the system's timer tick.
double SteadyMs() {
  static const double perMs = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return double(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER c{};
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) / perMs;
}

using TSetCoalescableTimer = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC, ULONG);
TSetCoalescableTimer CoalescableTimer() {
  static const auto fn = reinterpret_cast<TSetCoalescableTimer>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetCoalescableTimer")));
  return fn;
}

}  // namespace

TWin32WindowSystem& Win32() { return *gSystem; }

TWin32WindowSystem::TWin32WindowSystem() {
  DeclareDpiAwareness();
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof(icc);
  icc.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&icc);
  systemPpi_ = SystemPixelsPerInch();
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  // Accessibility clients reach the windows' objects through COM.
  comReady_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  RefreshDisplaySettings();
  gSystem = this;
}

TWin32WindowSystem::~TWin32WindowSystem() {
  bandBuffer_.reset();
  if (helper_) KillTimer(helper_.get(), kQueueTimerId);
  helper_.reset();
  if (comReady_) CoUninitialize();
  if (gSystem == this) gSystem = nullptr;
}

void TWin32WindowSystem::RefreshDisplaySettings() {
  TDisplaySettings d;
  HIGHCONTRASTW hc{};
  hc.cbSize = sizeof(hc);
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0))
    d.HighContrast = (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
  BOOL cues = FALSE;
  if (SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0)) d.KeyboardCuesAlways = cues != FALSE;
  // GetSysColor's COLORREF has red in the low byte, as the toolkit's colour word.
  d.Colors.Window = GetSysColor(COLOR_WINDOW);
  d.Colors.WindowText = GetSysColor(COLOR_WINDOWTEXT);
  d.Colors.Highlight = GetSysColor(COLOR_HIGHLIGHT);
  d.Colors.HighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  d.Colors.ButtonFace = GetSysColor(COLOR_BTNFACE);
  d.Colors.ButtonText = GetSysColor(COLOR_BTNTEXT);
  d.Colors.GrayText = GetSysColor(COLOR_GRAYTEXT);
  d.Colors.HotLight = GetSysColor(COLOR_HOTLIGHT);
  display_ = d;
}

std::wstring TWin32WindowSystem::ClassName(const wchar_t* Kind) {
  if (classPrefix_.empty()) {
    classPrefix_ = Application && !Application->Name.empty() ? Widen(Application->Name) : L"App";
  }
  return classPrefix_ + L"." + Kind;
}

HWND TWin32WindowSystem::Helper() {
  if (helper_) return helper_.get();
  HINSTANCE inst = GetModuleHandleW(nullptr);
  const std::wstring className = ClassName(L"Helper");
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &TWin32WindowSystem::HelperProc;
  wc.hInstance = inst;
  wc.lpszClassName = className.c_str();
  RegisterClassExW(&wc);
  const std::wstring title = Widen(Application ? Application->Title() : std::string());
  // A hidden top-level window, not a message-only one: the shell's "TaskbarCreated"
  // broadcast reaches top-level windows only.
  // A desktop that is still starting (seen with Wine on a busy machine, started at logon)
  // can refuse the first window for a moment: try a few times before giving up.
  DWORD error = 0;
  for (int attempt = 0; attempt < 5 && !helper_; ++attempt) {
    if (attempt > 0) Sleep(200);
    helper_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, className.c_str(), title.c_str(), WS_POPUP,
                                  0, 0, 0, 0, nullptr, nullptr, inst, this));
    if (!helper_) error = GetLastError();
  }
  if (!helper_) throw std::runtime_error("Cannot create the helper window: " + SystemMessage(error));
  if (appIconBig_) {
    SendMessageW(helper_.get(), WM_SETICON, ICON_BIG, LPARAM(appIconBig_.get()));
    SendMessageW(helper_.get(), WM_SETICON, ICON_SMALL, LPARAM(appIconSmall_.get()));
  }
  return helper_.get();
}

TBandBuffer& TWin32WindowSystem::BandBuffer() {
  if (!bandBuffer_) bandBuffer_ = std::make_unique<TBandBuffer>();
  return *bandBuffer_;
}

std::unique_ptr<INativeWindow> TWin32WindowSystem::CreateWindow(TForm& Form, const TWindowParams& Params) {
  return std::make_unique<TWin32Window>(Form, Params);
}

std::unique_ptr<ITimerImpl> TWin32WindowSystem::CreateTimer(TTimer& Timer) {
  return std::make_unique<TWin32Timer>(Timer);
}

std::unique_ptr<ITrayImpl> TWin32WindowSystem::CreateTray(TTrayIcon& Tray) {
  return std::make_unique<TWin32Tray>(Tray);
}

std::unique_ptr<ICanvasTarget> TWin32WindowSystem::CreateMemoryTarget(uint8_t* Bgrx, int Width,
                                                                      int Height) {
  return std::make_unique<TWin32MemoryTarget>(Bgrx, Width, Height, fonts_);
}

UINT TWin32WindowSystem::AddTimer(TTimer* Timer) {
  UINT id = nextTimerId_++;
  timers_[id] = Timer;
  return id;
}

void TWin32WindowSystem::RemoveTimer(UINT Id) {
  StopTimer(Id);
  timers_.erase(Id);
}

void TWin32WindowSystem::StartTimer(UINT Id, uint32_t IntervalMs, uint32_t ToleranceMs) {
  timerQueue_.Arm(Id, SteadyMs(), IntervalMs, ToleranceMs);
  ArmQueueTimer();
}

void TWin32WindowSystem::StopTimer(UINT Id) {
  timerQueue_.Disarm(Id);
  if (helper_) ArmQueueTimer();  // a stop never makes the helper
}

void TWin32WindowSystem::ArmQueueTimer() {
  const double now = SteadyMs();
  // The system timer repeats on its own beat: while its next tick serves the wake-up
  // wanted, nothing is asked of the system (each change is a round trip to the window
  // server under Wine).
  const std::optional<TTimerQueue::TSystemTimer> timer = timerQueue_.SystemTimer(now, nativeInterval_ != 0 ? nativeNext_ : 0);
  if (!timer) {
    if (nativeInterval_ != 0 && helper_) KillTimer(helper_.get(), kQueueTimerId);
    nativeInterval_ = 0;
    return;
  }
  if (timer->Keep) return;
  const double wait = timer->IntervalMs;
  const UINT interval = wait < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : UINT(std::min(wait, 2147483647.0));
  HWND h = Helper();
  // Where the system coalesces timers, the wake-up may also share one with other programs,
  // as late as the queue allows.
  if (TSetCoalescableTimer coalescable = CoalescableTimer())
    coalescable(h, kQueueTimerId, interval, nullptr, ULONG(std::max(timer->Latest - (now + interval), 0.0)));
  else
    SetTimer(h, kQueueTimerId, interval, nullptr);
  nativeInterval_ = interval;
  nativeNext_ = now + interval;
}

void TWin32WindowSystem::ServeTimers() {
  const double now = SteadyMs();
  if (nativeInterval_ != 0)
    while (nativeNext_ <= now) nativeNext_ += nativeInterval_;
  // Every due timer has moved on to its next beat before the first handler runs: a handler
  // that opens a modal loop lets this run again, and no tick may come twice.
  for (uint32_t id : timerQueue_.TakeDue(now)) {
    auto it = timers_.find(id);  // an earlier handler may have removed it
    if (it != timers_.end()) it->second->HandleTick();
  }
  ArmQueueTimer();
  // The frames every break window asked for in this wake-up.
  FlushInvalidations();
}

void TWin32WindowSystem::FlushInvalidations() {
  if (!invalidationsPending_) return;
  invalidationsPending_ = false;
  for (TWin32Window* w : windows_) w->FlushInvalidation();
}

UINT TWin32WindowSystem::AddTray(TWin32Tray* Tray) {
  UINT id = nextTrayId_++;
  trays_[id] = Tray;
  return id;
}

void TWin32WindowSystem::RemoveTray(UINT Id) { trays_.erase(Id); }

TWin32Tray* TWin32WindowSystem::FindTray(UINT Id) const {
  auto it = trays_.find(Id);
  return it == trays_.end() ? nullptr : it->second;
}

void TWin32WindowSystem::RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    FlushInvalidations();  // whatever a message of another window (the tray's) asked for
  }
}

void TWin32WindowSystem::QuitMessageLoop() { PostQuitMessage(0); }

void TWin32WindowSystem::PostReleases() {
  if (releasesPosted_) return;
  releasesPosted_ = PostMessageW(Helper(), kMsgReleases, 0, 0) != FALSE;
}

void TWin32WindowSystem::SetApplicationTitle(const std::string& Title) {
  if (helper_) SetWindowTextW(helper_.get(), Widen(Title).c_str());
}

void TWin32WindowSystem::SetApplicationIcon(const TRgba16Image& Icon) {
  // The old icons are destroyed only once no window shows them any more.
  TIconHandle oldBig = std::move(appIconBig_), oldSmall = std::move(appIconSmall_);
  appIconBig_ = MakeIcon(Icon, GetSystemMetrics(SM_CXICON));
  appIconSmall_ = MakeIcon(Icon, GetSystemMetrics(SM_CXSMICON));
  if (helper_) {
    SendMessageW(helper_.get(), WM_SETICON, ICON_BIG, LPARAM(appIconBig_.get()));
    SendMessageW(helper_.get(), WM_SETICON, ICON_SMALL, LPARAM(appIconSmall_.get()));
  }
  for (TWin32Window* w : windows_) w->UseApplicationIcon();
}

namespace {
// A message box has no layout flag of its own: MB_RTLREADING sets the reading order only,
// and the icon and the text stay on the left. While one of these is alive, the windows the
// thread creates are mirrored by default, until the box (the first dialog made) is about to
// be shown: it opens mirrored as a whole, and no window the modal loop makes is touched.
class TMirrorNextDialog {
 public:
  explicit TMirrorNextDialog(bool Active) {
    if (!Active || hook_ || !GetProcessDefaultLayout(&saved_)) return;
    hook_ = SetWindowsHookExW(WH_CBT, &Proc, nullptr, GetCurrentThreadId());
    if (hook_) SetProcessDefaultLayout(LAYOUT_RTL);
  }
  ~TMirrorNextDialog() { Restore(); }
  TMirrorNextDialog(const TMirrorNextDialog&) = delete;
  TMirrorNextDialog& operator=(const TMirrorNextDialog&) = delete;

 private:
  static void Restore() {
    if (!hook_) return;
    SetProcessDefaultLayout(saved_);
    UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
  }
  static LRESULT CALLBACK Proc(int Code, WPARAM WParam, LPARAM LParam) {
    const LRESULT next = CallNextHookEx(nullptr, Code, WParam, LParam);
    if (Code == HCBT_ACTIVATE) Restore();
    return next;
  }
  static inline HHOOK hook_ = nullptr;  // set only while a box is being opened
  static inline DWORD saved_ = 0;       // the layout before it
};

// Right to left: the box mirrored, its text in right-to-left reading order (mirroring
// already puts it on the right, where MB_RIGHT would move it back to the left).
UINT DirectionFlags(bool RightToLeft) { return RightToLeft ? MB_RTLREADING : 0; }

void MessageBoxOf(const std::string& Message, bool RightToLeft, UINT Icon) {
  HWND owner = GetActiveWindow();
  const std::string title = Application ? Application->Title() : std::string();
  TMirrorNextDialog mirror(RightToLeft);
  MessageBoxW(owner, Widen(Message).c_str(), Widen(title).c_str(),
              MB_OK | Icon | DirectionFlags(RightToLeft));
}
}  // namespace

void TWin32WindowSystem::ReportError(const std::string& Message, bool RightToLeft) {
  MessageBoxOf(Message, RightToLeft, MB_ICONERROR);
}

void TWin32WindowSystem::ShowMessage(const std::string& Message, bool RightToLeft) {
  MessageBoxOf(Message, RightToLeft, MB_ICONINFORMATION);
}

bool TWin32WindowSystem::Confirm(const std::string& Message, const std::string& Yes,
                                 const std::string& No, bool RightToLeft) {
  // A task dialog carries the two answers in the interface's language; where it is not
  // available, a message box asks with the system's own Yes and No.
  HWND owner = GetActiveWindow();
  const std::wstring title = Widen(Application ? Application->Title() : std::string());
  const std::wstring text = Widen(Message), yesText = Widen(Yes), noText = Widen(No);
  const TASKDIALOG_BUTTON buttons[] = {{IDYES, yesText.c_str()}, {IDNO, noText.c_str()}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof(config);
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | (RightToLeft ? TDF_RTL_LAYOUT : 0);
  config.pszWindowTitle = title.c_str();
  config.pszMainIcon = TD_WARNING_ICON;
  config.pszContent = text.c_str();
  config.cButtons = 2;
  config.pButtons = buttons;
  config.nDefaultButton = IDNO;
  int chosen = 0;
  if (SUCCEEDED(TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) return chosen == IDYES;
  TMirrorNextDialog mirror(RightToLeft);
  return MessageBoxW(owner, text.c_str(), title.c_str(),
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | DirectionFlags(RightToLeft)) == IDYES;
}

void TWin32WindowSystem::ListenForInstanceRequests(UINT Msg) {
  instanceRequest_ = Msg;
  Helper();
}

TSize TWin32WindowSystem::FrameSize(const TWindowStyle& Style) { return FrameSizeOf(Style, systemPpi_); }

std::vector<TMonitor> TWin32WindowSystem::Monitors() {
  if (monitorsRead_) return monitors_;
  struct TCollect {
    std::vector<TMonitor> list;
    int ppi;
  } collect{{}, systemPpi_};
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR M, HDC, LPRECT, LPARAM Data) -> BOOL {
        auto& c = *reinterpret_cast<TCollect*>(Data);
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        if (!GetMonitorInfoW(M, &mi)) return TRUE;
        TMonitor mon;
        mon.BoundsRect = {int(mi.rcMonitor.left), int(mi.rcMonitor.top), int(mi.rcMonitor.right),
                          int(mi.rcMonitor.bottom)};
        mon.WorkareaRect = {int(mi.rcWork.left), int(mi.rcWork.top), int(mi.rcWork.right),
                            int(mi.rcWork.bottom)};
        mon.Primary = (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
        mon.PixelsPerInch = MonitorPixelsPerInch(M, c.ppi);
        c.list.push_back(mon);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&collect));
  if (collect.list.empty()) {
    // No monitor reported (a session without a display): the primary screen's metrics.
    TMonitor mon;
    mon.BoundsRect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    mon.WorkareaRect = mon.BoundsRect;
    mon.Primary = true;
    mon.PixelsPerInch = systemPpi_;
    collect.list.push_back(mon);
  }
  monitors_ = std::move(collect.list);
  monitorsRead_ = true;
  return monitors_;
}

LRESULT CALLBACK TWin32WindowSystem::HelperProc(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Messages sent while CreateWindowExW has not returned yet find helper_ still empty.
  if (!gSystem || gSystem->helper_.get() != Hwnd) return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  // No exception may unwind through the system's frames.
  LRESULT result = 0;
  RunGuarded([&] { result = gSystem->OnHelperMessage(Msg, WParam, LParam); });
  return result;
}

LRESULT TWin32WindowSystem::OnHelperMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
  HWND h = helper_.get();
  switch (Msg) {
    case WM_TIMER:
      if (WParam == kQueueTimerId) ServeTimers();
      return 0;
    case kMsgReleases:
      releasesPosted_ = false;
      if (Application) Application->ProcessReleases();
      return 0;
    case kMsgTray: {
      // Version 4: the event in the low word, the icon's id in the high word.
      UINT event = LOWORD(LParam), id = HIWORD(LParam);
      if (TWin32Tray* tray = FindTray(id)) tray->OnNotify(event);
      return 0;
    }
    case WM_TIMECHANGE:
      if (Application) Application->HandleTimeChange();
      return 0;
    case WM_DISPLAYCHANGE:
      MonitorsChanged();
      if (Application) Application->HandleMonitorsChange();
      return 0;
    case WM_SETTINGCHANGE:
      if (WParam == SPI_SETWORKAREA) MonitorsChanged();  // a task bar moved or resized
      break;
    case WM_POWERBROADCAST:
      // Back from sleep or hibernation: the clock has moved on without a tick.
      if ((WParam == PBT_APMRESUMEAUTOMATIC || WParam == PBT_APMRESUMESUSPEND) && Application)
        Application->HandleTimeChange();
      return TRUE;
    case WM_CLOSE:
      return 0;  // the helper lives as long as the backend
    default:
      if (Msg == taskbarCreated_ && taskbarCreated_ != 0) {
        for (auto& [id, tray] : trays_) tray->OnShellRestarted();
        return 0;
      }
      if (Msg == instanceRequest_ && instanceRequest_ != 0) {
        if (Application) Application->HandleInstanceRequest();
        return 0;
      }
      break;
  }
  return DefWindowProcW(h, Msg, WParam, LParam);
}

}  // namespace ui::win32
