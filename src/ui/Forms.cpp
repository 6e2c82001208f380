// Top-level windows: properties kept by the form and forwarded to its native window, which
// is made on first need; showing, closing, deferred release, alignment and painting.
#include "ui/Forms.h"

#include <algorithm>

#include "ui/Backend.h"
#include "ui/ExtCtrls.h"
#include "ui/Internal.h"

namespace ui {

using detail::CanvasBinding;

TForm::TForm(TComponent* AOwner) : TComponent(AOwner) {}

TForm::~TForm() {
  // Comes first, while the control list and the native window are still there for whatever the
  // owned components do as they go.
  DestroyComponents();
  // Controls parented here but owned elsewhere outlive the form: cut them loose.
  for (TControl* c : Controls_) c->Parent_ = nullptr;
  Controls_.clear();
  Hover_ = Capture_ = LeftDown_ = Focused_ = nullptr;
  if (Application) {
    // A release still queued for this form would otherwise come due on a deleted object.
    Application->CancelRelease(this);
    if (Application->MainForm == this) Application->MainForm = nullptr;
  }
  Native_.reset();
}

// --- properties --------------------------------------------------------------------------

void TForm::SetCaption(const std::string& Text) {
  if (Caption_ == Text) return;
  Caption_ = Text;
  if (Native_) Native_->SetCaption(Text);
  NotifyAccessible(aeNameChange, kAccSelf);
}

void TForm::StyleChanged() {
  // Without a native window the change just stays in Style_, which EnsureNative passes on when it
  // makes one.
  if (Native_) Native_->ApplyStyle(Style_);
}

void TForm::SetBorderStyle(TBorderStyle S) {
  Style_.BorderStyle = S;
  // Another border can mean another frame, so the bounds and client size are read back, and
  // aligned boxes laid out again if needed.
  if (Native_) StyleChanged(), SyncFromNative();
}

void TForm::SetBorderIcons(TBorderIcons Icons) {
  Style_.BorderIcons = Icons;
  StyleChanged();
}

void TForm::SetFormStyle(TFormStyle S) {
  Style_.FormStyle = S;
  StyleChanged();
}

void TForm::SetShowInTaskBar(TShowInTaskBar S) {
  Style_.ShowInTaskBar = S;
  StyleChanged();
}

void TForm::SetPosition(TPosition P) {
  if (Style_.Position == P) return;
  Style_.Position = P;
  StyleChanged();
}

void TForm::SetColor(TColor C) {
  if (Color_ == C) return;
  Color_ = C;
  Invalidate();
}

void TForm::SetDoubleBuffered(bool On) {
  if (Style_.DoubleBuffered == On) return;
  Style_.DoubleBuffered = On;
  StyleChanged();
}

void TForm::SetIcon(const TRgba16Image& Icon) {
  // The form keeps its own copy, so an icon set before the window exists can go into CreateWindow;
  // a null Icon_ means none was set.
  Icon_ = std::make_unique<TRgba16Image>(Icon);
  if (Native_) Native_->SetIcon(*Icon_);
}

TRect TForm::BoundsRect() const { return Native_ ? Native_->Bounds() : Bounds_; }

int TForm::ClientWidth() const { return Native_ ? Native_->ClientSize().Width : Client_.Width; }

int TForm::ClientHeight() const { return Native_ ? Native_->ClientSize().Height : Client_.Height; }

// What the frame adds in total, both sides together: an outer box of 816 x 639 around a client
// area of 800 x 600 gives 16 x 39. Before there is a window, the window system is asked for the
// figure that goes with the style.
TSize TForm::FrameSize() const {
  if (Native_) {
    const TRect outer = Native_->Bounds();
    const TSize client = Native_->ClientSize();
    return {outer.Width() - client.Width, outer.Height() - client.Height};
  }
  return Backend().WindowSystem->FrameSize(Style_);
}

void TForm::SetBounds(int Left, int Top, int Width, int Height) {
  const TRect r = Bounds(Left, Top, std::max(Width, 0), std::max(Height, 0));
  if (Native_) {
    Native_->SetBounds(r);
    // Reads back what the window really took, which need not be what was asked.
    SyncFromNative();
    return;
  }
  // Without a native window the frame is unknown: the client area is taken as the whole.
  const TSize old = Client_;
  Bounds_ = r;
  Client_ = {r.Width(), r.Height()};
  // The last request wins: after an outer size was asked for, EnsureNative must not force an
  // earlier client size on the window.
  ClientSizeSet_ = false;
  if (!(old == Client_)) LayoutAligned();
}

void TForm::SetClientSize(int Width, int Height) {
  const TSize size{std::max(Width, 0), std::max(Height, 0)};
  if (Native_) {
    Native_->SetClientSize(size);
    SyncFromNative();
    return;
  }
  const TSize old = Client_;
  Client_ = size;
  // The corner stays. The outer size is only provisional, as it leaves out the frame until a
  // window exists.
  Bounds_ = Bounds(Bounds_.Left, Bounds_.Top, size.Width, size.Height);
  ClientSizeSet_ = true;
  if (!(old == Client_)) LayoutAligned();
}

void TForm::SyncFromNative() {
  if (!Native_) return;
  const TSize old = Client_;
  Bounds_ = Native_->Bounds();
  Client_ = Native_->ClientSize();
  if (!(old == Client_)) LayoutAligned();
}

// Does what SyncFromNative does, but with the values handed in. A mere move leaves the client size
// equal and causes no layout.
void TForm::HandleNativeBoundsChanged(const TRect& Outer, TSize Client) {
  const TSize old = Client_;
  Bounds_ = Outer;
  Client_ = Client;
  if (!(old == Client_)) LayoutAligned();
}

// Makes the window on first need from all that was set before; later calls return at once. Show,
// ShowOnTop and SetWindowState rely on it before they use Native_.
void TForm::EnsureNative() {
  if (Native_) return;
  Native_ = Backend().WindowSystem->CreateWindow(*this, TWindowParams{Caption_, Style_, Bounds_, Icon_.get()});
  // Bounds_ held the client size as if there were no frame. A client area of 800 x 600 asked for
  // earlier would come out smaller by the frame, so it is asked for again as a client size.
  if (ClientSizeSet_) Native_->SetClientSize(Client_);
  if (!SystemMenuCommand_.empty()) Native_->SetSystemMenuCommand(SystemMenuCommand_);
  SyncFromNative();
}

// --- showing and state -------------------------------------------------------------------

void TForm::Show() {
  EnsureNative();
  Visible_ = true;
  Native_->Show(WindowState_);
  SyncFromNative();
}

void TForm::Hide() {
  Visible_ = false;
  if (Native_) Native_->Hide();
}

void TForm::ShowOnTop() {
  EnsureNative();
  Visible_ = true;
  // A form last minimized must not count as such once it is put on top.
  if (WindowState_ == wsMinimized) WindowState_ = wsNormal;
  Native_->ShowOnTop();
  SyncFromNative();
}

void TForm::BringToFront() {
  if (Native_) Native_->BringToFront();
}

// Once there is a native window, its answer counts and not the stored flag.
bool TForm::Visible() const { return Native_ ? Native_->IsVisible() : Visible_; }

bool TForm::Active() const { return Native_ && Native_->IsActive(); }

TWindowState TForm::WindowState() const {
  if (!Native_) return WindowState_;
  if (Native_->IsMinimized()) return wsMinimized;
  // Restored by the user (task bar, system menu) without telling us.
  return WindowState_ == wsMinimized ? wsNormal : WindowState_;
}

void TForm::SetWindowState(TWindowState S) {
  EnsureNative();
  WindowState_ = S;
  // A hidden window keeps the state for its next Show.
  if (!Native_->IsVisible()) return;
  if (S == wsMinimized) {
    if (!Native_->IsMinimized()) Native_->Minimize();
  } else if (Native_->IsMinimized()) {
    Native_->Restore();
  }
  SyncFromNative();
}

// Without a handler the form may close. The handler is not guarded here: a failure passes to the
// caller, and HandleCloseRequest catches it for requests from the window system.
bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

// Closing only hides the form; deleting it is left to Release or its owner. Closing the main form
// also ends the application.
void TForm::Close() {
  if (!CloseQuery()) return;
  if (Application && Application->MainForm == this) Application->Terminate();
  Hide();
}

void TForm::Release() {
  if (!Application) return;
  // Queued rather than deleted on the spot, so a form can release itself from one of its own
  // handlers. The entry must be in the queue before the window system is asked to work it off.
  Application->QueueRelease(this);
  Backend().WindowSystem->PostReleases();
}

void TForm::Invalidate() {
  if (Native_) Native_->Invalidate();
}

void TForm::InvalidateRect(const TRect& R, bool Erase) {
  if (Native_) Native_->InvalidateRect(R, Erase);
}

TCanvas& TForm::Canvas() {
  // Set while OnPaint runs, so the handler draws on the real target. At other times callers get an
  // idle canvas with the form's font.
  if (Canvas_) return *Canvas_;
  return detail::IdleCanvas(IdleCanvas_, Font);
}

// --- controls ------------------------------------------------------------------------------

void TForm::AddControl(TControl* C) {
  // Each add takes a fresh serial, so ids handed out before a removal do not find the control when
  // it is added again.
  C->AccSerial_ = NextAccSerial_++;
  Controls_.push_back(C);
  LayoutAligned();
  InvalidateControl(C);
}

void TForm::RemoveControl(TControl* C) {
  auto it = std::find(Controls_.begin(), Controls_.end(), C);
  if (it == Controls_.end()) return;
  InvalidateControl(C);
  // Must come before the erase: the next tab stop is found from C's place among Controls_.
  ControlLostFocus(C);
  Controls_.erase(it);
  // With false the departing control gets neither MouseLeave nor MouseCaptureLost; the form just
  // forgets it.
  ControlLostMouse(C, false);
}

void TForm::InvalidateControl(const TControl* C) {
  if (Native_ && !C->BoundsRect().IsEmpty()) Native_->InvalidateRect(C->BoundsRect(), false);
}

// Hidden boxes take no room. Two visible ones of heights 30 and 20 on a client width of 400 get
// 0..30 and 30..50, each 400 wide. Their order is that of Controls_, and each keeps its own
// height.
void TForm::LayoutAligned() {
  // alTop boxes are stacked from the top edge, each across the full client width.
  int top = 0;
  const int width = ClientWidth();
  for (TControl* c : Controls_) {
    auto* box = dynamic_cast<TPaintBox*>(c);
    if (!box || box->Align() != alTop || !box->Visible()) continue;
    const TRect want = Bounds(0, top, width, box->Height());
    if (!(box->Bounds_ == want)) {
      // Invalidated twice, before and after the move, so that both the old and the new place are
      // repainted.
      InvalidateControl(box);
      box->Bounds_ = want;
      InvalidateControl(box);
    }
    top += want.Height();
  }
}

// --- painting ------------------------------------------------------------------------------

void TForm::HandlePaint(ICanvasTarget& Target, const TRect& UpdateRect) {
  const TRect update = UpdateRect.Intersect(ClientRect());
  if (update.IsEmpty()) return;
  Target.SetClip(update);
  // The background is left out only if the form claims to paint opaquely and has a handler to do
  // so; otherwise the area would keep its old contents.
  if (!OpaquePaint_ || !OnPaint) Target.FillRect(update, Color_);
  {
    TCanvas canvas(&Target, {0, 0}, update);
    canvas.Font = Font;
    canvas.Brush.Color = Color_;
    CanvasBinding bind(Canvas_, &canvas);
    if (OnPaint) RunGuarded([&] { OnPaint(this); });
  }
  // A paint handler may add or remove controls: walk a snapshot, skipping the departed.
  const std::vector<TControl*> snapshot = Controls_;
  for (TControl* c : snapshot) {
    // Compares pointers only, so a control deleted by an earlier handler is never touched.
    if (std::find(Controls_.begin(), Controls_.end(), c) == Controls_.end()) continue;
    if (!c->Visible()) continue;
    const TRect box = c->BoundsRect();
    // Only the part that needs painting: a box spanning 10..50 and an update of 30..100 leave
    // 30..50. Controls outside the update are skipped.
    const TRect clip = box.Intersect(update);
    if (clip.IsEmpty()) continue;
    TCanvas canvas(&Target, {box.Left, box.Top}, clip);
    canvas.Font = c->EffectiveFont();
    // Guarded one by one, so a control that fails does not keep the later ones from being painted.
    RunGuarded([&] { c->PaintOn(canvas); });
  }
}

// --- requests from the window system -------------------------------------------------------

void TForm::HandleCloseRequest() {
  RunGuarded([&] { Close(); });
}

void TForm::SetSystemMenuCommand(const std::string& Caption) {
  if (Caption == SystemMenuCommand_) return;
  // Kept so that EnsureNative can set it on a window made later.
  SystemMenuCommand_ = Caption;
  if (Native_) Native_->SetSystemMenuCommand(Caption);
}

void TForm::HandleSystemMenuCommand() {
  if (OnSystemMenuCommand) RunGuarded([&] { OnSystemMenuCommand(this); });
}

void TForm::HandleDeactivated() {
  if (OnDeactivate) RunGuarded([&] { OnDeactivate(this); });
}

void TForm::HandleMinimized() {
  // Recorded for any form, but the application's OnMinimize runs for the main form only.
  WindowState_ = wsMinimized;
  if (Application && Application->MainForm == this && Application->OnMinimize)
    RunGuarded([&] { Application->OnMinimize(Application); });
}

void TForm::HandleNativeDestroyed() {
  Visible_ = false;
  // No release will follow from a window that has gone, so a press under way ends here and its
  // control is told. The hover is dropped without a MouseLeave.
  EndPress(true);
  Hover_ = nullptr;
}

}  // namespace ui
