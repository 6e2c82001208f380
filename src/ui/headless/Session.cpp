// The test's handle on the in-memory toolkit: installs a fresh backend, steers it (clock,
// screen, input, tray, services) and reads back what the program did.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "ui/Backend.h"
#include "ui/Forms.h"
#include "ui/headless/HeadlessContext.h"
#include "ui/headless/HeadlessKeyboard.h"
#include "ui/headless/HeadlessPaint.h"
#include "ui/headless/HeadlessServices.h"
#include "ui/headless/HeadlessWindows.h"

namespace ui::headless {

// The installed parts, each owned by the backend.
struct Session::Impl {
  THeadlessClock* Clock = nullptr;
  THeadlessFiles* Files = nullptr;
  THeadlessEnvironment* Environment = nullptr;
  THeadlessShell* Shell = nullptr;
  THeadlessRegistry* Registry = nullptr;
  THeadlessKeyboard* Keyboard = nullptr;
  THeadlessContext* Context = nullptr;
  THeadlessInstance* Instance = nullptr;
  THeadlessWindowSystem* Windows = nullptr;
  void Input() { Context->LastInputMs = Clock->ElapsedMs; }
};

namespace {
bool g_sessionAlive = false;

uint32_t ButtonFlag(TMouseButton b) {
  switch (b) {
    case mbLeft: return ssLeft;
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
  }
  return 0;
}

// Makes a part, remembering where it is for the session before the backend takes it.
template <class T, class... Args>
std::unique_ptr<T> Made(T*& seen, Args&&... args) {
  auto part = std::make_unique<T>(std::forward<Args>(args)...);
  seen = part.get();
  return part;
}
}  // namespace

Session::Session() : impl_(std::make_unique<Impl>()) {
  if (g_sessionAlive) throw std::logic_error("a headless Session is already running");
  Impl& i = *impl_;
  TBackend parts;
  parts.Clock = Made(i.Clock);
  parts.Files = Made(i.Files);
  std::string localAppData;
  if (!i.Files->SandboxRoot.empty()) {
    localAppData = i.Files->SandboxRoot + "/AppData/Local";
    std::error_code ec;
    std::filesystem::create_directories(localAppData, ec);
  }
  parts.Environment = Made(i.Environment, localAppData);
  parts.Shell = Made(i.Shell);
  i.Shell->Files = i.Files;
  parts.Registry = Made(i.Registry);
  parts.KeyboardFilter = Made(i.Keyboard);
  parts.WindowSystem = Made(i.Windows, *i.Clock);
  parts.Context = Made(i.Context, *i.Clock, *i.Windows);
  parts.Instance = Made(i.Instance);
  SetBackend(std::move(parts));
  g_sessionAlive = true;
}

Session::~Session() {
  SetBackend({});  // the application and everything it owns, then the parts
  g_sessionAlive = false;
}

// --- clock -------------------------------------------------------------------------------

void Session::Advance(uint32_t ms) { impl_->Windows->AdvanceTo(impl_->Clock->ElapsedMs + ms); }
void Session::JumpWallClock(double seconds) {
  impl_->Clock->WallOffset += seconds / kSecondsPerDay;
  impl_->Windows->TimeChangePending = true;
}
void Session::SetNow(TDateTime now) { impl_->Clock->WallOffset += now - impl_->Clock->Now(); }
TDateTime Session::Now() const { return impl_->Clock->Now(); }
TDateTime Session::UtcNow() const { return impl_->Clock->UtcNow(); }
uint64_t Session::Ticks() const { return impl_->Clock->ElapsedMs; }
int Session::TimerTicks() const { return impl_->Windows->TicksFired; }
void Session::SetUtcOffset(double seconds) {
  THeadlessClock& c = *impl_->Clock;
  const TDateTime offset = seconds / kSecondsPerDay;
  c.WallOffset += offset - c.UtcOffset;  // local moves, UTC stays
  c.UtcOffset = offset;
  impl_->Windows->TimeChangePending = true;  // the system announces the change of local time
}

// --- screen ------------------------------------------------------------------------------

void Session::SetPixelsPerInch(int ppi) { impl_->Windows->Ppi = ppi; }
void Session::SetMonitors(const std::vector<TMonitor>& monitors) {
  impl_->Windows->MonitorList = monitors;
  impl_->Windows->MonitorsChangePending = true;
}

// --- windows -----------------------------------------------------------------------------

std::vector<TForm*> Session::Windows() const {
  std::vector<TForm*> out;
  for (THeadlessWindow* w : impl_->Windows->WindowList) out.push_back(&w->Form);
  return out;
}

TWindowInfo Session::Info(const TForm& form) const {
  TWindowInfo info;
  THeadlessWindow* w = impl_->Windows->WindowOf(form);
  if (!w) {
    info.Bounds = form.BoundsRect();
    info.Client = {form.ClientWidth(), form.ClientHeight()};
    info.Caption = form.Caption();
    info.Topmost = form.Style().Topmost();
    info.HasIcon = form.Icon() != nullptr;
    return info;
  }
  info.Visible = w->Visible;
  info.Minimized = w->Minimized;
  info.Active = w->IsActive();
  info.Topmost = w->Style.Topmost();
  info.InTaskBar = w->Visible && w->Style.InTaskBar();
  info.Bounds = w->Outer;
  info.Client = w->ClientSize();
  info.Caption = w->Caption;
  info.Centered = w->Centered;
  info.FullInvalidations = w->FullInvalidations;
  info.RectInvalidations = w->RectInvalidations;
  info.RectInvalidationErase = w->RectInvalidationErase;
  info.HasIcon = w->HasIcon;
  info.KeyboardCuesShown = w->CuesShown;
  info.AccessibleEvents = w->AccEvents;
  return info;
}

void Session::ClearInvalidations(TForm& form) {
  if (THeadlessWindow* w = impl_->Windows->WindowOf(form)) {
    w->FullInvalidations = 0;
    w->RectInvalidations.clear();
    w->RectInvalidationErase.clear();
  }
}

void Session::Activate(TForm* form) {
  if (!form) {
    impl_->Windows->SetActive(nullptr);
    impl_->Windows->RunPendingReleases();
    return;
  }
  if (THeadlessWindow* w = impl_->Windows->WindowOf(*form)) w->Activate();
}

TForm* Session::ActiveWindow() const {
  return impl_->Windows->ActiveWin ? &impl_->Windows->ActiveWin->Form : nullptr;
}

// --- input -------------------------------------------------------------------------------

void Session::UserInput() { impl_->Input(); }

void Session::MouseDown(TForm& form, TPoint p, TMouseButton b, TShiftState s) {
  impl_->Input();
  impl_->Windows->ButtonsHeld |= ButtonFlag(b);
  form.HandleMouseDown(b, s | impl_->Windows->ButtonsHeld, p);
  impl_->Windows->RunPendingReleases();
}

void Session::MouseUp(TForm& form, TPoint p, TMouseButton b, TShiftState s) {
  impl_->Input();
  impl_->Windows->ButtonsHeld &= ~ButtonFlag(b);
  form.HandleMouseUp(b, s | impl_->Windows->ButtonsHeld, p);
  impl_->Windows->RunPendingReleases();
}

void Session::MouseMove(TForm& form, TPoint p, TShiftState s) {
  impl_->Input();
  form.HandleMouseMove(s | impl_->Windows->ButtonsHeld, p);
  impl_->Windows->RunPendingReleases();
}

void Session::Click(TForm& form, TPoint p) {
  MouseMove(form, p);
  MouseDown(form, p);
  MouseUp(form, p);
}

void Session::Wheel(TForm& form, TPoint p, int delta, TShiftState s) {
  impl_->Input();
  form.HandleMouseWheel(s | impl_->Windows->ButtonsHeld, delta, p);
  impl_->Windows->RunPendingReleases();
}

void Session::MouseLeaveWindow(TForm& form) {
  form.HandleMouseLeaveWindow();
  impl_->Windows->RunPendingReleases();
}

bool Session::KeyDown(TForm& form, TKey key, TShiftState s) {
  impl_->Input();
  const bool consumed = form.HandleKeyDown(key, s);
  // Alt+F4 that nobody consumed becomes a close request, as the system's default does.
  if (!consumed && key == kKeyF4 && (s & ssAlt)) form.HandleCloseRequest();
  impl_->Windows->RunPendingReleases();
  return consumed;
}

void Session::LoseCapture(TForm& form) {
  form.HandleCaptureLost();
  impl_->Windows->RunPendingReleases();
}

void Session::RequestClose(TForm& form) {
  form.HandleCloseRequest();
  impl_->Windows->RunPendingReleases();
}

void Session::UserMinimize(TForm& form) {
  if (THeadlessWindow* w = impl_->Windows->WindowOf(form)) w->Minimize();
  form.HandleMinimized();
  impl_->Windows->RunPendingReleases();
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
  impl_->Windows->RunPendingReleases();
  return out;
}

TPaintResult Session::Paint(TForm& form) { return PaintRect(form, form.ClientRect()); }

TPaintResult Session::PaintControl(TControl& control) {
  if (!control.Parent()) return {};
  return PaintRect(*control.Parent(), control.BoundsRect());
}

// --- the screen ------------------------------------------------------------------------------

void Session::Present(TForm& form) {
  THeadlessWindow* w = impl_->Windows->WindowOf(form);
  if (!w) return;
  const TSize size = w->ClientSize();
  if (!(w->ScreenSize == size)) {
    w->ScreenSize = size;
    w->ScreenPixels.assign(size_t(std::max(size.Width, 0)) * std::max(size.Height, 0) * 4, 0);
    for (size_t i = 3; i < w->ScreenPixels.size(); i += 4) w->ScreenPixels[i] = 255;
    w->PendingWhole = true;
  }
  const TRect client{0, 0, size.Width, size.Height};
  std::vector<TRect> rects = w->PendingWhole ? std::vector<TRect>{client} : w->PendingRects;
  w->PendingWhole = false;
  w->PendingRects.clear();
  for (const TRect& r : rects) {
    const TRect update = r.Intersect(client);
    if (update.IsEmpty()) continue;
    TScreenTarget target(w->ScreenPixels.data(), size.Width, size.Height);
    form.HandlePaint(target, update);
  }
  impl_->Windows->RunPendingReleases();
}

TPaintResult Session::Screen(const TForm& form) const {
  TPaintResult out;
  if (THeadlessWindow* w = impl_->Windows->WindowOf(form)) {
    out.Width = w->ScreenSize.Width;
    out.Height = w->ScreenSize.Height;
    out.Pixels = w->ScreenPixels;
  }
  return out;
}

TPaintResult Session::PaintScreen(TForm& form) {
  TPaintResult out;
  out.Width = std::max(form.ClientWidth(), 0);
  out.Height = std::max(form.ClientHeight(), 0);
  out.Pixels.assign(size_t(out.Width) * out.Height * 4, 0);
  for (size_t i = 3; i < out.Pixels.size(); i += 4) out.Pixels[i] = 255;
  TScreenTarget target(out.Pixels.data(), out.Width, out.Height);
  form.HandlePaint(target, form.ClientRect());
  impl_->Windows->RunPendingReleases();
  return out;
}

// --- accessibility and display settings ---------------------------------------------------

const TAccNode* TAccNode::Find(const std::string& name) const {
  if (Info.Name == name) return this;
  for (const TAccNode& c : Children)
    if (const TAccNode* f = c.Find(name)) return f;
  return nullptr;
}

namespace {
TAccNode BuildNode(const TForm& form, TAccId id) {
  TAccNode node;
  node.Id = id;
  if (auto info = form.DescribeAccessible(id)) node.Info = *info;
  for (TAccId child : form.AccessibleChildren(id)) node.Children.push_back(BuildNode(form, child));
  return node;
}
}  // namespace

TAccNode Session::AccessibleTree(const TForm& form) const { return BuildNode(form, kAccSelf); }

void Session::ClearAccessibleEvents(TForm& form) {
  if (THeadlessWindow* w = impl_->Windows->WindowOf(form)) w->AccEvents.clear();
}

void Session::SetDisplaySettings(const TDisplaySettings& settings) {
  impl_->Windows->Display = settings;
  const std::vector<THeadlessWindow*> windows = impl_->Windows->WindowList;
  for (THeadlessWindow* w : windows) w->Form.HandleDisplayChange();
  impl_->Windows->RunPendingReleases();
}

// --- tray --------------------------------------------------------------------------------

TTrayIcon* Session::Tray() const { return impl_->Windows->TrayIcon; }
int Session::TrayHintUpdates() const { return impl_->Windows->HintUpdates; }
const std::vector<TBalloon>& Session::Balloons() const { return impl_->Windows->BalloonList; }

void Session::ClickTray() {
  if (TTrayIcon* t = impl_->Windows->TrayIcon; t && t->Visible()) t->HandleClick();
  impl_->Windows->RunPendingReleases();
}

void Session::HoverTray() {
  if (TTrayIcon* t = impl_->Windows->TrayIcon; t && t->Visible()) t->HandleMouseMove();
  impl_->Windows->RunPendingReleases();
}

std::vector<Session::TMenuEntry> Session::TrayMenu() const {
  std::vector<TMenuEntry> out;
  TTrayIcon* t = impl_->Windows->TrayIcon;
  if (!t || !t->PopUpMenu) return out;
  for (TMenuItem* item : t->PopUpMenu->Items())
    out.push_back({item->Caption, item->Enabled, item->IsSeparator(), item->Checked});
  return out;
}

void Session::ChooseTrayMenuItem(int index) {
  TTrayIcon* t = impl_->Windows->TrayIcon;
  if (!t || !t->Visible() || !t->PopUpMenu) return;
  const auto& items = t->PopUpMenu->Items();
  if (index < 0 || size_t(index) >= items.size() || items[size_t(index)]->IsSeparator()) return;
  items[size_t(index)]->HandleClick();
  impl_->Windows->RunPendingReleases();
}

// --- services ----------------------------------------------------------------------------

int Session::Beeps() const { return impl_->Shell->Beeps; }
const std::vector<std::string>& Session::OpenedUrls() const { return impl_->Shell->Urls; }
void Session::SetOpenUrlFails(bool fails) { impl_->Shell->UrlFails = fails; }
const std::vector<std::string>& Session::OpenedDocuments() const { return impl_->Shell->Documents; }
const std::vector<std::string>& Session::Confirmations() const { return impl_->Windows->Confirms; }
void Session::SetConfirmAnswer(bool yes) { impl_->Windows->ConfirmAnswer = yes; }

void Session::SetEnv(const std::string& name, const std::string& value) {
  auto& env = impl_->Environment->Env;
  for (auto it = env.begin(); it != env.end();)
    it = Lower(it->first) == Lower(name) ? env.erase(it) : std::next(it);
  if (!value.empty()) env[name] = value;
}

void Session::SetLocalAppData(const std::string& folder) { impl_->Environment->AppDataFolder = folder; }
void Session::SetExecutablePath(const std::string& path) { impl_->Environment->ExePath = path; }
void Session::SetCommandLine(const std::vector<std::string>& args) { impl_->Environment->Args = args; }
void Session::SetUserConfigFolder(const std::string& folder) {
  impl_->Environment->ConfigFolder = folder;
}
void Session::SetTrayHostPresent(bool present) { impl_->Windows->TrayHost = present; }
void Session::SetTrayHintReadAnyTime(bool anyTime) { impl_->Windows->TrayHintReadAnyTime = anyTime; }

std::map<std::string, std::map<std::string, std::string>> Session::RegistryKeys() const {
  std::map<std::string, std::map<std::string, std::string>> out;
  for (const auto& [id, key] : impl_->Registry->Keys) {
    auto& values = out[key.Path];
    for (const auto& [lname, v] : key.Values) values[v.Name] = v.Data;
  }
  return out;
}

std::optional<std::string> Session::RegistryValue(const std::string& key, const std::string& name) const {
  TRegistry reg;
  // Reading from the test bypasses the failure switches.
  THeadlessRegistry& r = *impl_->Registry;
  const bool fails = r.OpenFails;
  r.OpenFails = false;
  const bool open = reg.OpenKeyReadOnly(key);
  r.OpenFails = fails;
  if (!open) return std::nullopt;
  return reg.ReadString(name);
}

void Session::SetRegistryValue(const std::string& key, const std::string& name, const std::string& data) {
  THeadlessRegistry& r = *impl_->Registry;
  const bool openFails = r.OpenFails, writesFail = r.WritesFail;
  r.OpenFails = r.WritesFail = false;
  TRegistry reg;
  reg.OpenKey(key, true);
  reg.WriteString(name, data);
  r.OpenFails = openFails;
  r.WritesFail = writesFail;
}

void Session::SetRegistryWritesFail(bool fail) { impl_->Registry->WritesFail = fail; }
void Session::SetRegistryDeletesFail(bool fail) { impl_->Registry->DeletesFail = fail; }
void Session::SetRegistryOpenFails(bool fail) { impl_->Registry->OpenFails = fail; }

bool Session::KeyFilterInstalled() const { return !impl_->Keyboard->Filters.empty(); }
int Session::KeyFilterInstallCount() const { return impl_->Keyboard->Installs; }
int Session::KeyFilterRemoveCount() const { return impl_->Keyboard->Removes; }
int Session::KeyFilterRefusedCount() const { return impl_->Keyboard->Refusals; }
void Session::SetKeyFilterRefused(bool refuse) { impl_->Keyboard->Refused = refuse; }
bool Session::FilterKey(TKey key, bool alt, bool ctrl) {
  impl_->Input();
  return impl_->Keyboard->Press(key, alt, ctrl);
}

void Session::SetFileWritesFail(bool fail) { impl_->Files->WritesFail = fail; }
void Session::SetCrashBeforeReplace(bool crash) { impl_->Files->CrashBeforeReplace = crash; }
void Session::SetFileDeletesFail(bool fail) { impl_->Files->DeletesFail = fail; }

void Session::SetFileReadsFail(bool fail) { impl_->Files->ReadsFail = fail; }
void Session::SetFileDiskFull(bool full) { impl_->Files->DiskFull = full; }
void Session::SetFileAppendsFail(bool fail) { impl_->Files->AppendsFail = fail; }
void Session::SetAppendRoom(int64_t bytes) { impl_->Files->AppendRoom = bytes; }

const std::vector<std::string>& Session::Errors() const { return impl_->Windows->Errors; }
const std::vector<bool>& Session::ErrorsRightToLeft() const {
  return impl_->Windows->ErrorsRightToLeft;
}
const std::vector<std::string>& Session::Messages() const { return impl_->Windows->Messages; }
const std::vector<bool>& Session::MessagesRightToLeft() const {
  return impl_->Windows->MessagesRightToLeft;
}

// --- context sources ---------------------------------------------------------------------

void Session::SetForegroundWindow(const TRect& bounds, TForegroundKind kind) {
  impl_->Windows->ActiveWin = nullptr;
  impl_->Context->Foreground = bounds;
  impl_->Context->ForegroundKind = kind;
}
void Session::ClearForeground() { impl_->Context->Foreground.reset(); }
void Session::SetNotificationState(TNotificationState state) { impl_->Context->Notification = state; }
void Session::SetCaptureUse(const std::string& device, const std::string& program, uint64_t start,
                            uint64_t stop) {
  impl_->Context->CaptureStore[device + "\\" + program] = {start, stop};
}
void Session::ClearCaptureUse(const std::string& device, const std::string& program) {
  impl_->Context->CaptureStore.erase(device + "\\" + program);
}

void Session::SetMicrophone(const TActivity& a) { impl_->Context->Microphone = a; }
void Session::SetCamera(const TActivity& a) { impl_->Context->Camera = a; }
void Session::SetDoNotDisturb(const TActivity& a) { impl_->Context->DoNotDisturb = a; }
void Session::SetIdleInhibit(const TActivity& a) { impl_->Context->IdleInhibit = a; }
uint64_t Session::ContextQuestions() const { return impl_->Context->Questions; }
uint64_t Session::ContextRests() const { return impl_->Context->Rests; }

// --- single instance ---------------------------------------------------------------------

void Session::SetOtherInstanceRunning(bool running) { impl_->Instance->OtherRunning = running; }
const std::vector<std::string>& Session::InstanceClaims() const { return impl_->Instance->Claimed; }
const std::vector<std::string>& Session::InstanceSignals() const { return impl_->Instance->Signals; }
void Session::RequestFromLaterInstance() {
  if (Application) Application->HandleInstanceRequest();
  impl_->Windows->RunPendingReleases();
}

bool Session::Terminated() const { return Application && Application->Terminated(); }

const std::string& Session::ApplicationTitle() const { return impl_->Windows->AppTitle; }
bool Session::HasApplicationIcon() const { return impl_->Windows->AppIconSet; }

}  // namespace ui::headless
