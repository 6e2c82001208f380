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
  DestroyComponents();
  // Controls parented here but owned elsewhere outlive the form: cut them loose.
  for (TControl* c : Controls_) c->Parent_ = nullptr;
  Controls_.clear();
  Hover_ = Capture_ = LeftDown_ = Focused_ = nullptr;
  if (Application) {
    Application->CancelRelease(this);
    if (Application->MainForm == this) Application->MainForm = nullptr;
  }
  Native_.reset();
}

// --- properties --------------------------------------------------------------------------

void TForm::SetCaption(const std::string& text) {
  if (Caption_ == text) return;
  Caption_ = text;
  if (Native_) Native_->SetCaption(text);
  NotifyAccessible(aeNameChange, kAccSelf);
}

void TForm::StyleChanged() {
  if (Native_) Native_->ApplyStyle(Style_);
}

void TForm::SetBorderStyle(TBorderStyle s) {
  Style_.BorderStyle = s;
  if (Native_) StyleChanged(), SyncFromNative();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  Style_.BorderIcons = icons;
  StyleChanged();
}

void TForm::SetFormStyle(TFormStyle s) {
  Style_.FormStyle = s;
  StyleChanged();
}

void TForm::SetShowInTaskBar(TShowInTaskBar s) {
  Style_.ShowInTaskBar = s;
  StyleChanged();
}

void TForm::SetPosition(TPosition p) {
  if (Style_.Position == p) return;
  Style_.Position = p;
  StyleChanged();
}

void TForm::SetColor(TColor c) {
  if (Color_ == c) return;
  Color_ = c;
  Invalidate();
}

void TForm::SetDoubleBuffered(bool on) {
  if (Style_.DoubleBuffered == on) return;
  Style_.DoubleBuffered = on;
  StyleChanged();
}

void TForm::SetIcon(const TRgba16Image& icon) {
  Icon_ = std::make_unique<TRgba16Image>(icon);
  if (Native_) Native_->SetIcon(*Icon_);
}

TRect TForm::BoundsRect() const { return Native_ ? Native_->Bounds() : Bounds_; }

int TForm::ClientWidth() const { return Native_ ? Native_->ClientSize().Width : Client_.Width; }

int TForm::ClientHeight() const { return Native_ ? Native_->ClientSize().Height : Client_.Height; }

TSize TForm::FrameSize() const {
  if (Native_) {
    const TRect outer = Native_->Bounds();
    const TSize client = Native_->ClientSize();
    return {outer.Width() - client.Width, outer.Height() - client.Height};
  }
  return Backend().WindowSystem->FrameSize(Style_);
}

void TForm::SetBounds(int left, int top, int width, int height) {
  const TRect r = Bounds(left, top, std::max(width, 0), std::max(height, 0));
  if (Native_) {
    Native_->SetBounds(r);
    SyncFromNative();
    return;
  }
  // Without a native window the frame is unknown: the client area is taken as the whole.
  const TSize old = Client_;
  Bounds_ = r;
  Client_ = {r.Width(), r.Height()};
  ClientSizeSet_ = false;
  if (!(old == Client_)) LayoutAligned();
}

void TForm::SetClientSize(int width, int height) {
  const TSize size{std::max(width, 0), std::max(height, 0)};
  if (Native_) {
    Native_->SetClientSize(size);
    SyncFromNative();
    return;
  }
  const TSize old = Client_;
  Client_ = size;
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

void TForm::HandleNativeBoundsChanged(const TRect& outer, TSize client) {
  const TSize old = Client_;
  Bounds_ = outer;
  Client_ = client;
  if (!(old == Client_)) LayoutAligned();
}

void TForm::EnsureNative() {
  if (Native_) return;
  Native_ = Backend().WindowSystem->CreateWindow(*this, TWindowParams{Caption_, Style_, Bounds_, Icon_.get()});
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
  if (WindowState_ == wsMinimized) WindowState_ = wsNormal;
  Native_->ShowOnTop();
  SyncFromNative();
}

void TForm::BringToFront() {
  if (Native_) Native_->BringToFront();
}

bool TForm::Visible() const { return Native_ ? Native_->IsVisible() : Visible_; }

bool TForm::Active() const { return Native_ && Native_->IsActive(); }

TWindowState TForm::WindowState() const {
  if (!Native_) return WindowState_;
  if (Native_->IsMinimized()) return wsMinimized;
  // Restored by the user (task bar, system menu) without telling us.
  return WindowState_ == wsMinimized ? wsNormal : WindowState_;
}

void TForm::SetWindowState(TWindowState s) {
  EnsureNative();
  WindowState_ = s;
  // A hidden window keeps the state for its next Show.
  if (!Native_->IsVisible()) return;
  if (s == wsMinimized) {
    if (!Native_->IsMinimized()) Native_->Minimize();
  } else if (Native_->IsMinimized()) {
    Native_->Restore();
  }
  SyncFromNative();
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (!CloseQuery()) return;
  if (Application && Application->MainForm == this) Application->Terminate();
  Hide();
}

void TForm::Release() {
  if (!Application) return;
  Application->QueueRelease(this);
  Backend().WindowSystem->PostReleases();
}

void TForm::Invalidate() {
  if (Native_) Native_->Invalidate();
}

void TForm::InvalidateRect(const TRect& r, bool erase) {
  if (Native_) Native_->InvalidateRect(r, erase);
}

TCanvas& TForm::Canvas() {
  if (Canvas_) return *Canvas_;
  return detail::IdleCanvas(IdleCanvas_, Font);
}

// --- controls ------------------------------------------------------------------------------

void TForm::AddControl(TControl* c) {
  c->AccSerial_ = NextAccSerial_++;
  Controls_.push_back(c);
  LayoutAligned();
  InvalidateControl(c);
}

void TForm::RemoveControl(TControl* c) {
  auto it = std::find(Controls_.begin(), Controls_.end(), c);
  if (it == Controls_.end()) return;
  InvalidateControl(c);
  ControlLostFocus(c);
  Controls_.erase(it);
  ControlLostMouse(c, false);
}

void TForm::InvalidateControl(const TControl* c) {
  if (Native_ && !c->BoundsRect().IsEmpty()) Native_->InvalidateRect(c->BoundsRect(), false);
}

void TForm::LayoutAligned() {
  // alTop boxes are stacked from the top edge, each across the full client width.
  int top = 0;
  const int width = ClientWidth();
  for (TControl* c : Controls_) {
    auto* box = dynamic_cast<TPaintBox*>(c);
    if (!box || box->Align() != alTop || !box->Visible()) continue;
    const TRect want = Bounds(0, top, width, box->Height());
    if (!(box->Bounds_ == want)) {
      InvalidateControl(box);
      box->Bounds_ = want;
      InvalidateControl(box);
    }
    top += want.Height();
  }
}

// --- painting ------------------------------------------------------------------------------

void TForm::HandlePaint(ICanvasTarget& target, const TRect& updateRect) {
  const TRect update = updateRect.Intersect(ClientRect());
  if (update.IsEmpty()) return;
  target.SetClip(update);
  if (!OpaquePaint_ || !OnPaint) target.FillRect(update, Color_);
  {
    TCanvas canvas(&target, {0, 0}, update);
    canvas.Font = Font;
    canvas.Brush.Color = Color_;
    CanvasBinding bind(Canvas_, &canvas);
    if (OnPaint) RunGuarded([&] { OnPaint(this); });
  }
  // A paint handler may add or remove controls: walk a snapshot, skipping the departed.
  const std::vector<TControl*> snapshot = Controls_;
  for (TControl* c : snapshot) {
    if (std::find(Controls_.begin(), Controls_.end(), c) == Controls_.end()) continue;
    if (!c->Visible()) continue;
    const TRect box = c->BoundsRect();
    const TRect clip = box.Intersect(update);
    if (clip.IsEmpty()) continue;
    TCanvas canvas(&target, {box.Left, box.Top}, clip);
    canvas.Font = c->EffectiveFont();
    RunGuarded([&] { c->PaintOn(canvas); });
  }
}

// --- requests from the window system -------------------------------------------------------

void TForm::HandleCloseRequest() {
  RunGuarded([&] { Close(); });
}

void TForm::SetSystemMenuCommand(const std::string& caption) {
  if (caption == SystemMenuCommand_) return;
  SystemMenuCommand_ = caption;
  if (Native_) Native_->SetSystemMenuCommand(caption);
}

void TForm::HandleSystemMenuCommand() {
  if (OnSystemMenuCommand) RunGuarded([&] { OnSystemMenuCommand(this); });
}

void TForm::HandleDeactivated() {
  if (OnDeactivate) RunGuarded([&] { OnDeactivate(this); });
}

void TForm::HandleMinimized() {
  WindowState_ = wsMinimized;
  if (Application && Application->MainForm == this && Application->OnMinimize)
    RunGuarded([&] { Application->OnMinimize(Application); });
}

void TForm::HandleNativeDestroyed() {
  Visible_ = false;
  EndPress(true);
  Hover_ = nullptr;
}

}  // namespace ui
