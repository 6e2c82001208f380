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
  // These are plain pointers into the installed backend; they hold good until the session's
  // destructor replaces it.
  THeadlessClock* Clock = nullptr;
  THeadlessFiles* Files = nullptr;
  THeadlessEnvironment* Environment = nullptr;
  THeadlessShell* Shell = nullptr;
  THeadlessRegistry* Registry = nullptr;
  THeadlessKeyboard* Keyboard = nullptr;
  THeadlessContext* Context = nullptr;
  THeadlessInstance* Instance = nullptr;
  THeadlessWindowSystem* Windows = nullptr;
  // Notes the current virtual time as that of the last user input, which the context part keeps.
  void Input() { Context->LastInputMs = Clock->ElapsedMs; }
};

namespace {
// The backend is one for the whole process, so a second session would replace the parts under the
// first; this flag prevents it.
bool g_sessionAlive = false;

uint32_t ButtonFlag(TMouseButton B) {
  switch (B) {
    case mbLeft: return ssLeft;
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
  }
  // A value outside the three buttons gives no flag, so setting or clearing it in ButtonsHeld
  // changes nothing.
  return 0;
}

// Makes a part, remembering where it is for the session before the backend takes it.
template <class T, class... Args>
std::unique_ptr<T> Made(T*& Seen, Args&&... Values) {
  auto part = std::make_unique<T>(std::forward<Args>(Values)...);
  // The address stays right when the unique_ptr is moved into the backend, as a move passes on the
  // pointer and leaves the object in place.
  Seen = part.get();
  return part;
}
}  // namespace

// The order of the parts matters: the window system and the context take a reference to the clock,
// the context also to the windows, and the environment needs the folder that the files part has
// made.
Session::Session() : impl_(std::make_unique<Impl>()) {
  // Thrown before anything is installed. The destructor does not run for an object whose
  // constructor threw, so the session already running keeps its backend and its flag.
  if (g_sessionAlive) throw std::logic_error("a headless Session is already running");
  Impl& i = *impl_;
  TBackend parts;
  parts.Clock = Made(i.Clock);
  parts.Files = Made(i.Files);
  std::string localAppData;
  // If the private folder could not be made, the name stays empty and the environment starts
  // without LOCALAPPDATA.
  if (!i.Files->SandboxRoot.empty()) {
    localAppData = i.Files->SandboxRoot + "/AppData/Local";
    std::error_code ec;
    // The error code keeps a failure to make the folder from throwing here.
    std::filesystem::create_directories(localAppData, ec);
  }
  parts.Environment = Made(i.Environment, localAppData);
  parts.Shell = Made(i.Shell);
  // The shell only borrows the files part, to turn a document's path into a real one before
  // looking for it.
  i.Shell->Files = i.Files;
  parts.Registry = Made(i.Registry);
  parts.KeyboardFilter = Made(i.Keyboard);
  parts.WindowSystem = Made(i.Windows, *i.Clock);
  parts.Context = Made(i.Context, *i.Clock, *i.Windows);
  parts.Instance = Made(i.Instance);
  SetBackend(std::move(parts));
  // Set last, so a constructor that throws on the way does not block the next session.
  g_sessionAlive = true;
}

Session::~Session() {
  // Done while impl_ still exists, since members are destroyed only after this body; from here on
  // its pointers must not be used.
  SetBackend({});  // the application and everything it owns, then the parts
  g_sessionAlive = false;
}

// --- clock -------------------------------------------------------------------------------

void Session::Advance(uint32_t Ms) { impl_->Windows->AdvanceTo(impl_->Clock->ElapsedMs + Ms); }
// Moves the wall clock alone: 3600 seconds add 1/24 of a day, while ElapsedMs stays, so no timer
// comes nearer. The application hears of the jump at the next Advance, not here.
void Session::JumpWallClock(double Seconds) {
  impl_->Clock->WallOffset += Seconds / kSecondsPerDay;
  impl_->Windows->TimeChangePending = true;
}
// Adds the difference to the offset, so with the clock at 10:00 a call for 12:00 adds 2/24. Ticks
// stay as they are and, unlike JumpWallClock, no time change is announced.
void Session::SetNow(TDateTime Now) { impl_->Clock->WallOffset += Now - impl_->Clock->Now(); }
TDateTime Session::Now() const { return impl_->Clock->Now(); }
TDateTime Session::UtcNow() const { return impl_->Clock->UtcNow(); }
uint64_t Session::Ticks() const { return impl_->Clock->ElapsedMs; }
int Session::TimerTicks() const { return impl_->Windows->TicksFired; }
// Going from one hour to two adds 1/24 to WallOffset, so Now() reads an hour later; UtcNow()
// subtracts the new offset and gives the same moment as before.
void Session::SetUtcOffset(double Seconds) {
  THeadlessClock& c = *impl_->Clock;
  const TDateTime offset = Seconds / kSecondsPerDay;
  c.WallOffset += offset - c.UtcOffset;  // local moves, UTC stays
  c.UtcOffset = offset;
  impl_->Windows->TimeChangePending = true;  // the system announces the change of local time
}

// --- screen ------------------------------------------------------------------------------

void Session::SetPixelsPerInch(int Ppi) { impl_->Windows->Ppi = Ppi; }
void Session::SetMonitors(const std::vector<TMonitor>& Monitors) {
  impl_->Windows->MonitorList = Monitors;
  impl_->Windows->MonitorsChangePending = true;
}

// --- windows -----------------------------------------------------------------------------

std::vector<TForm*> Session::Windows() const {
  std::vector<TForm*> out;
  for (THeadlessWindow* w : impl_->Windows->WindowList) out.push_back(&w->Form);
  return out;
}

TWindowInfo Session::Info(const TForm& Form) const {
  TWindowInfo info;
  THeadlessWindow* w = impl_->Windows->WindowOf(Form);
  // Without a native window the form answers for itself, and the fields not set here keep their
  // defaults.
  if (!w) {
    info.Bounds = Form.BoundsRect();
    info.Client = {Form.ClientWidth(), Form.ClientHeight()};
    info.Caption = Form.Caption();
    info.Topmost = Form.Style().Topmost();
    info.HasIcon = Form.Icon() != nullptr;
    return info;
  }
  info.Visible = w->Visible;
  info.Minimized = w->Minimized;
  info.Active = w->IsActive();
  info.Topmost = w->Style.Topmost();
  // A minimized window still counts, because minimizing leaves Visible set; hiding it does not.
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

// Empties only the history that Info reports. PendingWhole and PendingRects stay, so the next
// Present still repaints what was asked for.
void Session::ClearInvalidations(TForm& Form) {
  if (THeadlessWindow* w = impl_->Windows->WindowOf(Form)) {
    w->FullInvalidations = 0;
    w->RectInvalidations.clear();
    w->RectInvalidationErase.clear();
  }
}

void Session::Activate(TForm* Form) {
  // Null takes the focus from all the forms; the one that was active is told through SetActive.
  if (!Form) {
    impl_->Windows->SetActive(nullptr);
    impl_->Windows->RunPendingReleases();
    return;
  }
  // A form with no window, or with one hidden or minimized, leaves the activation as it was.
  if (THeadlessWindow* w = impl_->Windows->WindowOf(*Form)) w->Activate();
}

TForm* Session::ActiveWindow() const {
  return impl_->Windows->ActiveWin ? &impl_->Windows->ActiveWin->Form : nullptr;
}

// --- input -------------------------------------------------------------------------------

void Session::UserInput() { impl_->Input(); }

void Session::MouseDown(TForm& Form, TPoint P, TMouseButton B, TShiftState S) {
  impl_->Input();
  // Added before the handler runs, so the press reports its own button: a left press with the
  // right button held arrives with both flags, joined to S.
  impl_->Windows->ButtonsHeld |= ButtonFlag(B);
  Form.HandleMouseDown(B, S | impl_->Windows->ButtonsHeld, P);
  impl_->Windows->RunPendingReleases();
}

void Session::MouseUp(TForm& Form, TPoint P, TMouseButton B, TShiftState S) {
  impl_->Input();
  // Removed before the handler runs, so the release no longer reports its own button but still
  // reports others that are down.
  impl_->Windows->ButtonsHeld &= ~ButtonFlag(B);
  Form.HandleMouseUp(B, S | impl_->Windows->ButtonsHeld, P);
  impl_->Windows->RunPendingReleases();
}

void Session::MouseMove(TForm& Form, TPoint P, TShiftState S) {
  impl_->Input();
  // Buttons held since an earlier MouseDown are added here, so a drag needs no button flags from
  // the test.
  Form.HandleMouseMove(S | impl_->Windows->ButtonsHeld, P);
  impl_->Windows->RunPendingReleases();
}

void Session::Click(TForm& Form, TPoint P) {
  // The move comes first, so the form knows the pointer is at P before the press, as with a real
  // mouse.
  MouseMove(Form, P);
  MouseDown(Form, P);
  MouseUp(Form, P);
}

void Session::Wheel(TForm& Form, TPoint P, int Delta, TShiftState S) {
  impl_->Input();
  Form.HandleMouseWheel(S | impl_->Windows->ButtonsHeld, Delta, P);
  impl_->Windows->RunPendingReleases();
}

// Does not count as user input, so the time of the last input stays; the same goes for a lost
// capture, a close request and a minimize.
void Session::MouseLeaveWindow(TForm& Form) {
  Form.HandleMouseLeaveWindow();
  impl_->Windows->RunPendingReleases();
}

bool Session::KeyDown(TForm& Form, TKey Key, TShiftState S) {
  impl_->Input();
  const bool consumed = Form.HandleKeyDown(Key, S);
  // Alt+F4 that nobody consumed becomes a close request, as the system's default does.
  if (!consumed && Key == kKeyF4 && (S & ssAlt)) Form.HandleCloseRequest();
  impl_->Windows->RunPendingReleases();
  // This is the form's own answer about the key, so Alt+F4 that turned into a close request still
  // returns false.
  return consumed;
}

void Session::LoseCapture(TForm& Form) {
  Form.HandleCaptureLost();
  impl_->Windows->RunPendingReleases();
}

void Session::RequestClose(TForm& Form) {
  Form.HandleCloseRequest();
  impl_->Windows->RunPendingReleases();
}

void Session::UserMinimize(TForm& Form) {
  // The window is minimized before the form is told, so its handler finds the new state. A form
  // without a window is told all the same.
  if (THeadlessWindow* w = impl_->Windows->WindowOf(Form)) w->Minimize();
  Form.HandleMinimized();
  impl_->Windows->RunPendingReleases();
}

// --- painting ----------------------------------------------------------------------------

TPaintResult Session::PaintRect(TForm& Form, const TRect& R) {
  TPaintResult out;
  // A reversed rectangle counts as empty; a negative size would turn into a huge one in the size_t
  // product below.
  out.Width = std::max(R.Width(), 0);
  out.Height = std::max(R.Height(), 0);
  // Four bytes to a pixel. The cast comes first so that the whole product is worked out in size_t
  // and not in int.
  out.Pixels.assign(size_t(out.Width) * out.Height * 4, 0);
  // Sets bytes 3, 7, 11 and so on, the fourth of each pixel, so the buffer starts as opaque black.
  for (size_t i = 3; i < out.Pixels.size(); i += 4) out.Pixels[i] = 255;
  TRecordingTarget target(out.Pixels.data(), out.Width, out.Height, {R.Left, R.Top});
  Form.HandlePaint(target, R);
  // Taken only after the painting, as this moves the records out of the target.
  out.Texts = target.TakeTexts();
  impl_->Windows->RunPendingReleases();
  return out;
}

TPaintResult Session::Paint(TForm& Form) { return PaintRect(Form, Form.ClientRect()); }

TPaintResult Session::PaintControl(TControl& Control) {
  // A control outside any form gives an empty result, since painting goes through the form.
  if (!Control.Parent()) return {};
  // The form paints the area, not the control by itself, so the result shows the control as it
  // looks in place.
  return PaintRect(*Control.Parent(), Control.BoundsRect());
}

// --- the screen ------------------------------------------------------------------------------

void Session::Present(TForm& Form) {
  THeadlessWindow* w = impl_->Windows->WindowOf(Form);
  if (!w) return;
  const TSize size = w->ClientSize();
  // A new size discards the old pixels and starts from black, so the whole client area has to be
  // painted whatever was pending.
  if (!(w->ScreenSize == size)) {
    w->ScreenSize = size;
    w->ScreenPixels.assign(size_t(std::max(size.Width, 0)) * std::max(size.Height, 0) * 4, 0);
    for (size_t i = 3; i < w->ScreenPixels.size(); i += 4) w->ScreenPixels[i] = 255;
    w->PendingWhole = true;
  }
  const TRect client{0, 0, size.Width, size.Height};
  // Copied before the pending lists are emptied, so an invalidation made while painting goes into
  // the fresh lists and waits for the next Present instead of being lost.
  std::vector<TRect> rects = w->PendingWhole ? std::vector<TRect>{client} : w->PendingRects;
  w->PendingWhole = false;
  w->PendingRects.clear();
  for (const TRect& r : rects) {
    // Cuts each request to the client area, and one wholly outside it is dropped. Overlapping
    // rectangles are not merged, so a shared part is painted once for each.
    const TRect update = r.Intersect(client);
    if (update.IsEmpty()) continue;
    // Each rectangle gets its own target over the same pixels, and what lies outside the
    // rectangles keeps what earlier calls drew.
    TScreenTarget target(w->ScreenPixels.data(), size.Width, size.Height);
    Form.HandlePaint(target, update);
  }
  impl_->Windows->RunPendingReleases();
}

// Copies what the last Present left and paints nothing, so an area invalidated since then still
// shows its old pixels. Texts stays empty, as a screen holds texts as pixels.
TPaintResult Session::Screen(const TForm& Form) const {
  TPaintResult out;
  if (THeadlessWindow* w = impl_->Windows->WindowOf(Form)) {
    out.Width = w->ScreenSize.Width;
    out.Height = w->ScreenSize.Height;
    out.Pixels = w->ScreenPixels;
  }
  return out;
}

// Paints the whole client area afresh into a buffer of its own and leaves the window's screen and
// pending requests alone. Set against Screen after a Present, a difference points to an area that
// changed without being invalidated.
TPaintResult Session::PaintScreen(TForm& Form) {
  TPaintResult out;
  out.Width = std::max(Form.ClientWidth(), 0);
  out.Height = std::max(Form.ClientHeight(), 0);
  out.Pixels.assign(size_t(out.Width) * out.Height * 4, 0);
  for (size_t i = 3; i < out.Pixels.size(); i += 4) out.Pixels[i] = 255;
  TScreenTarget target(out.Pixels.data(), out.Width, out.Height);
  Form.HandlePaint(target, Form.ClientRect());
  impl_->Windows->RunPendingReleases();
  return out;
}

// --- accessibility and display settings ---------------------------------------------------

const TAccNode* TAccNode::Find(const std::string& Name) const {
  // The node itself is tried before its children, and each child's whole branch before the next
  // child, so the first match in that order wins. The pointer leads into this tree and is good
  // only as long as the tree lives.
  if (Info.Name == Name) return this;
  for (const TAccNode& c : Children)
    if (const TAccNode* f = c.Find(Name)) return f;
  return nullptr;
}

namespace {
// Goes down through the children the form reports, so their ids must not lead back to a parent or
// the recursion would not end.
TAccNode BuildNode(const TForm& Form, TAccId Id) {
  TAccNode node;
  node.Id = Id;
  // An element the form does not describe keeps an empty Info, but its children are still added.
  if (auto info = Form.DescribeAccessible(Id)) node.Info = *info;
  for (TAccId child : Form.AccessibleChildren(Id)) node.Children.push_back(BuildNode(Form, child));
  return node;
}
}  // namespace

TAccNode Session::AccessibleTree(const TForm& Form) const { return BuildNode(Form, kAccSelf); }

void Session::ClearAccessibleEvents(TForm& Form) {
  if (THeadlessWindow* w = impl_->Windows->WindowOf(Form)) w->AccEvents.clear();
}

void Session::SetDisplaySettings(const TDisplaySettings& Settings) {
  impl_->Windows->Display = Settings;
  // A copy, because a handler that makes or destroys a window changes WindowList, which would
  // break a loop over the list itself.
  const std::vector<THeadlessWindow*> windows = impl_->Windows->WindowList;
  for (THeadlessWindow* w : windows) w->Form.HandleDisplayChange();
  // Runs after the loop, so releases posted by the handlers wait until each window in the copy has
  // been told.
  impl_->Windows->RunPendingReleases();
}

// --- tray --------------------------------------------------------------------------------

TTrayIcon* Session::Tray() const { return impl_->Windows->TrayIcon; }
int Session::TrayHintUpdates() const { return impl_->Windows->HintUpdates; }
const std::vector<TBalloon>& Session::Balloons() const { return impl_->Windows->BalloonList; }

void Session::ClickTray() {
  // A hidden icon cannot be clicked, so the call then only runs the releases that were waiting.
  if (TTrayIcon* t = impl_->Windows->TrayIcon; t && t->Visible()) t->HandleClick();
  impl_->Windows->RunPendingReleases();
}

void Session::HoverTray() {
  if (TTrayIcon* t = impl_->Windows->TrayIcon; t && t->Visible()) t->HandleMouseMove();
  impl_->Windows->RunPendingReleases();
}

// Separators are listed too, so a position in this list is the Index that ChooseTrayMenuItem
// takes. The list can be read while the icon is hidden, though choosing from it then does nothing.
std::vector<Session::TMenuEntry> Session::TrayMenu() const {
  std::vector<TMenuEntry> out;
  TTrayIcon* t = impl_->Windows->TrayIcon;
  if (!t || !t->PopUpMenu) return out;
  for (TMenuItem* item : t->PopUpMenu->Items())
    out.push_back({item->Caption, item->Enabled, item->IsSeparator(), item->Checked});
  return out;
}

void Session::ChooseTrayMenuItem(int Index) {
  TTrayIcon* t = impl_->Windows->TrayIcon;
  if (!t || !t->Visible() || !t->PopUpMenu) return;
  const auto& items = t->PopUpMenu->Items();
  // The test for a negative index comes before the cast to an unsigned type. A disabled item is
  // not turned away here; its click goes to HandleClick like the others.
  if (Index < 0 || size_t(Index) >= items.size() || items[size_t(Index)]->IsSeparator()) return;
  items[size_t(Index)]->HandleClick();
  impl_->Windows->RunPendingReleases();
}

// --- services ----------------------------------------------------------------------------

int Session::Beeps() const { return impl_->Shell->Beeps; }
const std::vector<std::string>& Session::OpenedUrls() const { return impl_->Shell->Urls; }
void Session::SetOpenUrlFails(bool Fails) { impl_->Shell->UrlFails = Fails; }
const std::vector<std::string>& Session::OpenedDocuments() const { return impl_->Shell->Documents; }
const std::vector<std::string>& Session::Confirmations() const { return impl_->Windows->Confirms; }
void Session::SetConfirmAnswer(bool Yes) { impl_->Windows->ConfirmAnswer = Yes; }

// Removes each spelling of the name before adding the new one, so setting "Path" and then "PATH"
// leaves only "PATH". An empty value just removes the variable.
void Session::SetEnv(const std::string& Name, const std::string& Value) {
  auto& env = impl_->Environment->Env;
  // The loop has no step of its own: erase returns the next element, and std::next moves on when
  // nothing was erased.
  for (auto it = env.begin(); it != env.end();)
    it = Lower(it->first) == Lower(Name) ? env.erase(it) : std::next(it);
  if (!Value.empty()) env[Name] = Value;
}

// Changes only the folder the environment reports, not the LOCALAPPDATA variable, which SetEnv
// sets.
void Session::SetLocalAppData(const std::string& Folder) { impl_->Environment->AppDataFolder = Folder; }
void Session::SetExecutablePath(const std::string& Path) { impl_->Environment->ExePath = Path; }
void Session::SetCommandLine(const std::vector<std::string>& Values) { impl_->Environment->Args = Values; }
void Session::SetUserConfigFolder(const std::string& Folder) {
  impl_->Environment->ConfigFolder = Folder;
}
void Session::SetTrayHostPresent(bool Present) { impl_->Windows->TrayHost = Present; }
void Session::SetTrayHintReadAnyTime(bool AnyTime) { impl_->Windows->TrayHintReadAnyTime = AnyTime; }

std::map<std::string, std::map<std::string, std::string>> Session::RegistryKeys() const {
  std::map<std::string, std::map<std::string, std::string>> out;
  for (const auto& [id, key] : impl_->Registry->Keys) {
    // Keyed by the path as first created and the names as first written, not by the lower-case
    // forms used for looking up.
    auto& values = out[key.Path];
    for (const auto& [lname, v] : key.Values) values[v.Name] = v.Data;
  }
  return out;
}

std::optional<std::string> Session::RegistryValue(const std::string& Key, const std::string& Name) const {
  TRegistry reg;
  // Reading from the test bypasses the failure switches.
  THeadlessRegistry& r = *impl_->Registry;
  const bool fails = r.OpenFails;
  r.OpenFails = false;
  const bool open = reg.OpenKeyReadOnly(Key);
  // Put back before the result is looked at, so the early return below cannot leave the switch
  // off.
  r.OpenFails = fails;
  if (!open) return std::nullopt;
  return reg.ReadString(Name);
}

void Session::SetRegistryValue(const std::string& Key, const std::string& Name, const std::string& Data) {
  THeadlessRegistry& r = *impl_->Registry;
  const bool openFails = r.OpenFails, writesFail = r.WritesFail;
  // Both switches are off while the test writes, so a value can be planted even when the program's
  // own writes are set to fail; they return to their earlier state below.
  r.OpenFails = r.WritesFail = false;
  TRegistry reg;
  reg.OpenKey(Key, true);
  reg.WriteString(Name, Data);
  r.OpenFails = openFails;
  r.WritesFail = writesFail;
}

void Session::SetRegistryWritesFail(bool Fail) { impl_->Registry->WritesFail = Fail; }
void Session::SetRegistryDeletesFail(bool Fail) { impl_->Registry->DeletesFail = Fail; }
void Session::SetRegistryOpenFails(bool Fail) { impl_->Registry->OpenFails = Fail; }

bool Session::KeyFilterInstalled() const { return !impl_->Keyboard->Filters.empty(); }
int Session::KeyFilterInstallCount() const { return impl_->Keyboard->Installs; }
int Session::KeyFilterRemoveCount() const { return impl_->Keyboard->Removes; }
int Session::KeyFilterRefusedCount() const { return impl_->Keyboard->Refusals; }
void Session::SetKeyFilterRefused(bool Refuse) { impl_->Keyboard->Refused = Refuse; }
bool Session::FilterKey(TKey Key, bool Alt, bool Ctrl) {
  // The key counts as user input whether or not a filter takes it.
  impl_->Input();
  return impl_->Keyboard->Press(Key, Alt, Ctrl);
}

void Session::SetFileWritesFail(bool Fail) { impl_->Files->WritesFail = Fail; }
void Session::SetCrashBeforeReplace(bool Crash) { impl_->Files->CrashBeforeReplace = Crash; }
void Session::SetFileDeletesFail(bool Fail) { impl_->Files->DeletesFail = Fail; }

void Session::SetFileReadsFail(bool Fail) { impl_->Files->ReadsFail = Fail; }
void Session::SetFileDiskFull(bool Full) { impl_->Files->DiskFull = Full; }
void Session::SetFileAppendsFail(bool Fail) { impl_->Files->AppendsFail = Fail; }
void Session::SetAppendRoom(int64_t Bytes) { impl_->Files->AppendRoom = Bytes; }

const std::vector<std::string>& Session::Errors() const { return impl_->Windows->Errors; }
const std::vector<bool>& Session::ErrorsRightToLeft() const {
  return impl_->Windows->ErrorsRightToLeft;
}
const std::vector<std::string>& Session::Messages() const { return impl_->Windows->Messages; }
const std::vector<bool>& Session::MessagesRightToLeft() const {
  return impl_->Windows->MessagesRightToLeft;
}

// --- context sources ---------------------------------------------------------------------

void Session::SetForegroundWindow(const TRect& Bounds, TForegroundKind Kind) {
  // Cleared directly, so the form that was active gets no focus calls, unlike with
  // Activate(nullptr).
  impl_->Windows->ActiveWin = nullptr;
  impl_->Context->Foreground = Bounds;
  impl_->Context->ForegroundKind = Kind;
}
// Only the rectangle is dropped; ForegroundKind keeps its last value and no window of the program
// becomes active.
void Session::ClearForeground() { impl_->Context->Foreground.reset(); }
void Session::SetNotificationState(TNotificationState State) { impl_->Context->Notification = State; }
void Session::SetCaptureUse(const std::string& Device, const std::string& Program, uint64_t Start,
                            uint64_t Stop) {
  // One entry for each pair of device and program, so a second call replaces the times of the
  // first. ClearCaptureUse must be given the same spelling to find it.
  impl_->Context->CaptureStore[Device + "\\" + Program] = {Start, Stop};
}
void Session::ClearCaptureUse(const std::string& Device, const std::string& Program) {
  impl_->Context->CaptureStore.erase(Device + "\\" + Program);
}

void Session::SetMicrophone(const TActivity& A) { impl_->Context->Microphone = A; }
void Session::SetCamera(const TActivity& A) { impl_->Context->Camera = A; }
void Session::SetDoNotDisturb(const TActivity& A) { impl_->Context->DoNotDisturb = A; }
void Session::SetIdleInhibit(const TActivity& A) { impl_->Context->IdleInhibit = A; }
uint64_t Session::ContextQuestions() const { return impl_->Context->Questions; }
uint64_t Session::ContextRests() const { return impl_->Context->Rests; }

// --- single instance ---------------------------------------------------------------------

void Session::SetOtherInstanceRunning(bool Running) { impl_->Instance->OtherRunning = Running; }
const std::vector<std::string>& Session::InstanceClaims() const { return impl_->Instance->Claimed; }
const std::vector<std::string>& Session::InstanceSignals() const { return impl_->Instance->Signals; }
void Session::RequestFromLaterInstance() {
  // With no application there is nobody to tell, and the request is dropped, not kept for later.
  if (Application) Application->HandleInstanceRequest();
  impl_->Windows->RunPendingReleases();
}

// Before the program has made its Application, or after it is gone, the answer is false.
bool Session::Terminated() const { return Application && Application->Terminated(); }

const std::string& Session::ApplicationTitle() const { return impl_->Windows->AppTitle; }
bool Session::HasApplicationIcon() const { return impl_->Windows->AppIconSet; }

}  // namespace ui::headless
