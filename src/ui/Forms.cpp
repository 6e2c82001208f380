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
  for (TControl* c : controls_) c->parent_ = nullptr;
  controls_.clear();
  hover_ = capture_ = leftDown_ = focused_ = nullptr;
  if (Application) {
    Application->CancelRelease(this);
    if (Application->MainForm == this) Application->MainForm = nullptr;
  }
  native_.reset();
}

// --- properties --------------------------------------------------------------------------

void TForm::SetCaption(const std::string& text) {
  if (caption_ == text) return;
  caption_ = text;
  if (native_) native_->SetCaption(text);
  NotifyAccessible(aeNameChange, kAccSelf);
}

void TForm::StyleChanged() {
  if (native_) native_->ApplyStyle(style_);
}

void TForm::SetBorderStyle(TBorderStyle s) {
  style_.BorderStyle = s;
  if (native_) StyleChanged(), SyncFromNative();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  style_.BorderIcons = icons;
  StyleChanged();
}

void TForm::SetFormStyle(TFormStyle s) {
  style_.FormStyle = s;
  StyleChanged();
}

void TForm::SetShowInTaskBar(TShowInTaskBar s) {
  style_.ShowInTaskBar = s;
  StyleChanged();
}

void TForm::SetPosition(TPosition p) {
  if (style_.Position == p) return;
  style_.Position = p;
  StyleChanged();
}

void TForm::SetColor(TColor c) {
  if (color_ == c) return;
  color_ = c;
  Invalidate();
}

void TForm::SetDoubleBuffered(bool on) {
  if (style_.DoubleBuffered == on) return;
  style_.DoubleBuffered = on;
  StyleChanged();
}

void TForm::SetIcon(const TRgba16Image& icon) {
  icon_ = std::make_unique<TRgba16Image>(icon);
  if (native_) native_->SetIcon(*icon_);
}

TRect TForm::BoundsRect() const { return native_ ? native_->Bounds() : bounds_; }

int TForm::ClientWidth() const { return native_ ? native_->ClientSize().Width : client_.Width; }

int TForm::ClientHeight() const { return native_ ? native_->ClientSize().Height : client_.Height; }

TSize TForm::FrameSize() const {
  if (native_) {
    const TRect outer = native_->Bounds();
    const TSize client = native_->ClientSize();
    return {outer.Width() - client.Width, outer.Height() - client.Height};
  }
  return Backend().WindowSystem->FrameSize(style_);
}

void TForm::SetBounds(int left, int top, int width, int height) {
  const TRect r = Bounds(left, top, std::max(width, 0), std::max(height, 0));
  if (native_) {
    native_->SetBounds(r);
    SyncFromNative();
    return;
  }
  // Without a native window the frame is unknown: the client area is taken as the whole.
  const TSize old = client_;
  bounds_ = r;
  client_ = {r.Width(), r.Height()};
  clientSizeSet_ = false;
  if (!(old == client_)) LayoutAligned();
}

void TForm::SetClientSize(int width, int height) {
  const TSize size{std::max(width, 0), std::max(height, 0)};
  if (native_) {
    native_->SetClientSize(size);
    SyncFromNative();
    return;
  }
  const TSize old = client_;
  client_ = size;
  bounds_ = Bounds(bounds_.Left, bounds_.Top, size.Width, size.Height);
  clientSizeSet_ = true;
  if (!(old == client_)) LayoutAligned();
}

void TForm::SyncFromNative() {
  if (!native_) return;
  const TSize old = client_;
  bounds_ = native_->Bounds();
  client_ = native_->ClientSize();
  if (!(old == client_)) LayoutAligned();
}

void TForm::HandleNativeBoundsChanged(const TRect& outer, TSize client) {
  const TSize old = client_;
  bounds_ = outer;
  client_ = client;
  if (!(old == client_)) LayoutAligned();
}

void TForm::EnsureNative() {
  if (native_) return;
  native_ = Backend().WindowSystem->CreateWindow(*this, TWindowParams{caption_, style_, bounds_, icon_.get()});
  if (clientSizeSet_) native_->SetClientSize(client_);
  if (!systemMenuCommand_.empty()) native_->SetSystemMenuCommand(systemMenuCommand_);
  SyncFromNative();
}

// --- showing and state -------------------------------------------------------------------

void TForm::Show() {
  EnsureNative();
  visible_ = true;
  native_->Show(windowState_);
  SyncFromNative();
}

void TForm::Hide() {
  visible_ = false;
  if (native_) native_->Hide();
}

void TForm::ShowOnTop() {
  EnsureNative();
  visible_ = true;
  if (windowState_ == wsMinimized) windowState_ = wsNormal;
  native_->ShowOnTop();
  SyncFromNative();
}

void TForm::BringToFront() {
  if (native_) native_->BringToFront();
}

bool TForm::Visible() const { return native_ ? native_->IsVisible() : visible_; }

bool TForm::Active() const { return native_ && native_->IsActive(); }

TWindowState TForm::WindowState() const {
  if (!native_) return windowState_;
  if (native_->IsMinimized()) return wsMinimized;
  // Restored by the user (task bar, system menu) without telling us.
  return windowState_ == wsMinimized ? wsNormal : windowState_;
}

void TForm::SetWindowState(TWindowState s) {
  EnsureNative();
  windowState_ = s;
  // A hidden window keeps the state for its next Show.
  if (!native_->IsVisible()) return;
  if (s == wsMinimized) {
    if (!native_->IsMinimized()) native_->Minimize();
  } else if (native_->IsMinimized()) {
    native_->Restore();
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
  if (native_) native_->Invalidate();
}

void TForm::InvalidateRect(const TRect& r, bool erase) {
  if (native_) native_->InvalidateRect(r, erase);
}

TCanvas& TForm::Canvas() {
  if (canvas_) return *canvas_;
  return detail::IdleCanvas(idleCanvas_, Font);
}

// --- controls ------------------------------------------------------------------------------

void TForm::AddControl(TControl* c) {
  c->accSerial_ = nextAccSerial_++;
  controls_.push_back(c);
  LayoutAligned();
  InvalidateControl(c);
}

void TForm::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  InvalidateControl(c);
  ControlLostFocus(c);
  controls_.erase(it);
  ControlLostMouse(c, false);
}

void TForm::InvalidateControl(const TControl* c) {
  if (native_ && !c->BoundsRect().IsEmpty()) native_->InvalidateRect(c->BoundsRect(), false);
}

void TForm::LayoutAligned() {
  // alTop boxes are stacked from the top edge, each across the full client width.
  int top = 0;
  const int width = ClientWidth();
  for (TControl* c : controls_) {
    auto* box = dynamic_cast<TPaintBox*>(c);
    if (!box || box->Align() != alTop || !box->Visible()) continue;
    const TRect want = Bounds(0, top, width, box->Height());
    if (!(box->bounds_ == want)) {
      InvalidateControl(box);
      box->bounds_ = want;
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
  if (!opaquePaint_ || !OnPaint) target.FillRect(update, color_);
  {
    TCanvas canvas(&target, {0, 0}, update);
    canvas.Font = Font;
    canvas.Brush.Color = color_;
    CanvasBinding bind(canvas_, &canvas);
    if (OnPaint) RunGuarded([&] { OnPaint(this); });
  }
  // A paint handler may add or remove controls: walk a snapshot, skipping the departed.
  const std::vector<TControl*> snapshot = controls_;
  for (TControl* c : snapshot) {
    if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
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
  if (caption == systemMenuCommand_) return;
  systemMenuCommand_ = caption;
  if (native_) native_->SetSystemMenuCommand(caption);
}

void TForm::HandleSystemMenuCommand() {
  if (OnSystemMenuCommand) RunGuarded([&] { OnSystemMenuCommand(this); });
}

void TForm::HandleDeactivated() {
  if (OnDeactivate) RunGuarded([&] { OnDeactivate(this); });
}

void TForm::HandleMinimized() {
  windowState_ = wsMinimized;
  if (Application && Application->MainForm == this && Application->OnMinimize)
    RunGuarded([&] { Application->OnMinimize(Application); });
}

void TForm::HandleNativeDestroyed() {
  visible_ = false;
  EndPress(true);
  hover_ = nullptr;
}

}  // namespace ui
