// The test's handle on the in-memory toolkit: installs a fresh backend, steers it (clock,
// screen, input, tray, services) and reads back what the program did.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "ui/headless/HeadlessImpl.h"
#include "ui/headless/HeadlessPaint.h"

namespace ui::headless {

namespace {
bool g_sessionAlive = false;
constexpr uint16_t kVK_F4 = 0x73;

uint32_t ButtonFlag(TMouseButton b) {
  switch (b) {
    case mbLeft: return ssLeft;
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
  }
  return 0;
}
}  // namespace

Session::Session() {
  if (g_sessionAlive) throw std::logic_error("a headless Session is already running");
  auto impl = std::make_unique<Impl>();
  impl_ = impl.get();
  SetBackend(std::move(impl));
  g_sessionAlive = true;
}

Session::~Session() {
  SetBackend(nullptr);  // the application and everything it owns, then the backend
  impl_ = nullptr;
  g_sessionAlive = false;
}

// --- clock -------------------------------------------------------------------------------

void Session::Advance(uint32_t ms) { impl_->AdvanceTo(impl_->ElapsedMs + ms); }
void Session::JumpWallClock(double seconds) { impl_->WallOffset += seconds / kSecondsPerDay; }
void Session::SetNow(TDateTime now) { impl_->WallOffset += now - impl_->Now(); }
TDateTime Session::Now() const { return impl_->Now(); }
uint64_t Session::Ticks() const { return impl_->ElapsedMs; }

// --- screen ------------------------------------------------------------------------------

void Session::SetPixelsPerInch(int ppi) { impl_->Ppi = ppi; }
void Session::SetMonitors(const std::vector<TMonitor>& monitors) { impl_->MonitorList = monitors; }

// --- windows -----------------------------------------------------------------------------

THeadlessWindow* Session::Impl::WindowOf(const TForm& form) const {
  return dynamic_cast<THeadlessWindow*>(form.Native());
}

std::vector<TForm*> Session::Windows() const {
  std::vector<TForm*> out;
  for (THeadlessWindow* w : impl_->WindowList) out.push_back(&w->Form);
  return out;
}

TWindowInfo Session::Info(const TForm& form) const {
  TWindowInfo info;
  THeadlessWindow* w = impl_->WindowOf(form);
  if (!w) {
    info.Bounds = form.BoundsRect();
    info.Client = {form.ClientWidth(), form.ClientHeight()};
    info.Caption = form.Caption();
    info.Topmost = form.FormStyle() != fsNormal;
    info.HasIcon = form.Icon() != nullptr;
    return info;
  }
  info.Visible = w->Visible;
  info.Minimized = w->Minimized;
  info.Active = w->IsActive();
  info.Topmost = form.FormStyle() != fsNormal;
  const bool listed = form.ShowInTaskBar() == stAlways ||
                      (form.ShowInTaskBar() == stDefault && form.BorderStyle() != bsNone);
  info.InTaskBar = w->Visible && listed;
  info.Bounds = w->Outer;
  info.Client = w->ClientSize();
  info.Caption = w->Caption;
  info.Centered = w->Centered;
  info.FullInvalidations = w->FullInvalidations;
  info.RectInvalidations = w->RectInvalidations;
  info.RectInvalidationErase = w->RectInvalidationErase;
  info.HasIcon = w->HasIcon;
  return info;
}

void Session::ClearInvalidations(TForm& form) {
  if (THeadlessWindow* w = impl_->WindowOf(form)) {
    w->FullInvalidations = 0;
    w->RectInvalidations.clear();
    w->RectInvalidationErase.clear();
  }
}

void Session::Activate(TForm* form) {
  if (!form) {
    impl_->ActiveWin = nullptr;
    return;
  }
  if (THeadlessWindow* w = impl_->WindowOf(*form)) w->Activate();
}

TForm* Session::ActiveWindow() const {
  return impl_->ActiveWin ? &impl_->ActiveWin->Form : nullptr;
}

// --- input -------------------------------------------------------------------------------

void Session::MouseDown(TForm& form, TPoint p, TMouseButton b, TShiftState s) {
  impl_->ButtonsHeld |= ButtonFlag(b);
  form.HandleMouseDown(b, s | impl_->ButtonsHeld, p);
  impl_->RunPendingReleases();
}

void Session::MouseUp(TForm& form, TPoint p, TMouseButton b, TShiftState s) {
  impl_->ButtonsHeld &= ~ButtonFlag(b);
  form.HandleMouseUp(b, s | impl_->ButtonsHeld, p);
  impl_->RunPendingReleases();
}

void Session::MouseMove(TForm& form, TPoint p, TShiftState s) {
  form.HandleMouseMove(s | impl_->ButtonsHeld, p);
  impl_->RunPendingReleases();
}

void Session::Click(TForm& form, TPoint p) {
  MouseMove(form, p);
  MouseDown(form, p);
  MouseUp(form, p);
}

void Session::Wheel(TForm& form, TPoint p, int delta, TShiftState s) {
  form.HandleMouseWheel(s | impl_->ButtonsHeld, delta, p);
  impl_->RunPendingReleases();
}

void Session::MouseLeaveWindow(TForm& form) {
  form.HandleMouseLeaveWindow();
  impl_->RunPendingReleases();
}

bool Session::KeyDown(TForm& form, uint16_t key, TShiftState s) {
  const bool consumed = form.HandleKeyDown(key, s);
  // Alt+F4 that nobody consumed becomes a close request, as the system's default does.
  if (!consumed && key == kVK_F4 && (s & ssAlt)) form.HandleCloseRequest();
  impl_->RunPendingReleases();
  return consumed;
}

void Session::RequestClose(TForm& form) {
  form.HandleCloseRequest();
  impl_->RunPendingReleases();
}

void Session::UserMinimize(TForm& form) {
  if (THeadlessWindow* w = impl_->WindowOf(form)) w->Minimize();
  form.HandleMinimized();
  impl_->RunPendingReleases();
}

// --- painting ----------------------------------------------------------------------------

TPaintResult Session::PaintRect(TForm& form, const TRect& r) {
  TPaintResult out;
  out.Width = std::max(r.Width(), 0);
  out.Height = std::max(r.Height(), 0);
  out.Pixels.assign(size_t(out.Width) * out.Height * 4, 0);
  for (size_t i = 3; i < out.Pixels.size(); i += 4) out.Pixels[i] = 255;
  TRecordingTarget target(out.Pixels.data(), out.Width, out.Height, {r.Left, r.Top});
  form.HandlePaint(target, r);
  out.Texts = target.TakeTexts();
  impl_->RunPendingReleases();
  return out;
}

TPaintResult Session::Paint(TForm& form) { return PaintRect(form, form.ClientRect()); }

TPaintResult Session::PaintControl(TControl& control) {
  if (!control.Parent()) return {};
  return PaintRect(*control.Parent(), control.BoundsRect());
}

// --- tray --------------------------------------------------------------------------------

TTrayIcon* Session::Tray() const { return impl_->TrayIcon; }
int Session::TrayHintUpdates() const { return impl_->HintUpdates; }
const std::vector<TBalloon>& Session::Balloons() const { return impl_->BalloonList; }

void Session::ClickTray() {
  if (TTrayIcon* t = impl_->TrayIcon; t && t->Visible()) t->HandleClick();
  impl_->RunPendingReleases();
}

std::vector<Session::TMenuEntry> Session::TrayMenu() const {
  std::vector<TMenuEntry> out;
  TTrayIcon* t = impl_->TrayIcon;
  if (!t || !t->PopUpMenu) return out;
  for (TMenuItem* item : t->PopUpMenu->Items())
    out.push_back({item->Caption, item->Enabled, item->IsSeparator()});
  return out;
}

void Session::ChooseTrayMenuItem(int index) {
  TTrayIcon* t = impl_->TrayIcon;
  if (!t || !t->Visible() || !t->PopUpMenu) return;
  const auto& items = t->PopUpMenu->Items();
  if (index < 0 || size_t(index) >= items.size() || items[size_t(index)]->IsSeparator()) return;
  items[size_t(index)]->HandleClick();
  impl_->RunPendingReleases();
}

// --- services ----------------------------------------------------------------------------

int Session::Beeps() const { return impl_->BeepCount; }
const std::vector<std::string>& Session::OpenedUrls() const { return impl_->Urls; }
void Session::SetOpenUrlFails(bool fails) { impl_->UrlFails = fails; }

void Session::SetEnv(const std::string& name, const std::string& value) {
  const auto lower = [](std::string v) {
    for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
    return v;
  };
  for (auto it = impl_->Env.begin(); it != impl_->Env.end();)
    it = lower(it->first) == lower(name) ? impl_->Env.erase(it) : std::next(it);
  if (!value.empty()) impl_->Env[name] = value;
}

void Session::SetLocalAppData(const std::string& folder) { impl_->AppDataFolder = folder; }
void Session::SetTrayHostPresent(bool present) { impl_->TrayHost = present; }
void Session::SetUserConfigFolder(const std::string& folder) { impl_->ConfigFolder = folder; }
void Session::SetExecutablePath(const std::string& path) { impl_->ExePath = path; }
void Session::SetCommandLine(const std::vector<std::string>& args) { impl_->Args = args; }

std::map<std::string, std::map<std::string, std::string>> Session::RegistryKeys() const {
  std::map<std::string, std::map<std::string, std::string>> out;
  for (const auto& [id, key] : impl_->Registry) {
    auto& values = out[key.Path];
    for (const auto& [lname, v] : key.Values) values[v.Name] = v.Data;
  }
  return out;
}

std::optional<std::string> Session::RegistryValue(const std::string& key, const std::string& name) const {
  TRegistry reg;
  // Reading from the test bypasses the failure switches.
  const bool fails = impl_->RegOpenFails;
  impl_->RegOpenFails = false;
  const bool open = reg.OpenKeyReadOnly(key);
  impl_->RegOpenFails = fails;
  if (!open) return std::nullopt;
  return reg.ReadString(name);
}

void Session::SetRegistryValue(const std::string& key, const std::string& name, const std::string& data) {
  const bool openFails = impl_->RegOpenFails, writesFail = impl_->RegWritesFail;
  impl_->RegOpenFails = impl_->RegWritesFail = false;
  TRegistry reg;
  reg.OpenKey(key, true);
  reg.WriteString(name, data);
  impl_->RegOpenFails = openFails;
  impl_->RegWritesFail = writesFail;
}

void Session::SetRegistryWritesFail(bool fail) { impl_->RegWritesFail = fail; }
void Session::SetRegistryDeletesFail(bool fail) { impl_->RegDeletesFail = fail; }
void Session::SetRegistryOpenFails(bool fail) { impl_->RegOpenFails = fail; }

bool Session::HookInstalled() const { return !impl_->Hooks.empty(); }
int Session::HookInstallCount() const { return impl_->HookInstalls; }
int Session::HookRemoveCount() const { return impl_->HookRemoves; }
int Session::HookRefusedCount() const { return impl_->HookRefusals; }
void Session::SetHookRefused(bool refuse) { impl_->HookRefused = refuse; }
void Session::SetCtrlDown(bool down) { impl_->CtrlDown = down; }

bool Session::HookKey(uint32_t vk, uint32_t flags, uintptr_t message) {
  if (impl_->Hooks.empty()) return false;
  TKeyboardHookEvent ev{vk, 0, flags, uint32_t(impl_->ElapsedMs), 0};
  const THookHandle top = impl_->Hooks.front().Handle;
  impl_->HookTopCalledNext = 0;
  impl_->HookEndReached = false;
  const intptr_t result = impl_->DispatchHook(0, kHC_ACTION, message, reinterpret_cast<intptr_t>(&ev));
  const bool calledNext = impl_->HookTopCalledNext == top;
  return result != 0 && !calledNext;
}

void Session::SetFileWritesFail(bool fail) { impl_->FileWritesFail = fail; }
void Session::SetFileDeletesFail(bool fail) { impl_->FileDeletesFail = fail; }
void Session::SetCrashBeforeReplace(bool crash) { impl_->CrashBeforeReplace = crash; }

const std::vector<std::string>& Session::Errors() const { return impl_->Errors; }

bool Session::Terminated() const { return Application && Application->Terminated(); }

const std::string& Session::ApplicationTitle() const { return impl_->AppTitle; }
bool Session::HasApplicationIcon() const { return impl_->AppIconSet; }

}  // namespace ui::headless
