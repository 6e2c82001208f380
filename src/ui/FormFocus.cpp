// The keyboard rules of a form's windowless controls, written once for every backend: the
// focused control, the Tab order (reading order, mirrored for right-to-left windows), key
// routing, the keyboard cues that show focus rings, and the accessibility tree built from
// the controls' descriptions.
#include <algorithm>

#include "ui/Backend.h"
#include "ui/Forms.h"

namespace ui {

namespace {
// Reading order: rows from the top; within a row left to right, or right to left.
bool ReadsBefore(const TControl* a, const TControl* b, bool rtl) {
  if (a->Top() != b->Top()) return a->Top() < b->Top();
  return rtl ? a->BoundsRect().Right > b->BoundsRect().Right : a->Left() < b->Left();
}

TAccId ItemId(const TControl* c, int item) {
  return c->AccessibleId() + (item >= 0 ? TAccId(item) + 1 : 0);
}
}  // namespace

// --- TControl: focus --------------------------------------------------------------------

bool TControl::CanFocus() const { return TabStop && Parent_ && Visible() && Enabled(); }

bool TControl::Focused() const { return Parent_ && Parent_->Focused_ == this; }

void TControl::SetFocus() {
  if (Parent_) Parent_->SetFocusedControl(this);
}

bool TControl::FocusCueShown() const {
  return Focused() && Parent_->HasKeyboardFocus() && Parent_->KeyboardCuesShown();
}

bool TControl::KeyDown(TKey, TShiftState) { return false; }

void TControl::FocusChanged(bool) {
  // Without cues nothing shows the focus, so a mouse user's window repaints nothing more.
  if (Parent_ && Parent_->KeyboardCuesShown()) Invalidate();
}

// --- TControl: accessibility --------------------------------------------------------------

TAccessibleInfo TControl::Accessible() const {
  TAccessibleInfo info;
  Describe(info);
  if (OnDescribe) OnDescribe(info);
  return info;
}

void TControl::Describe(TAccessibleInfo& info) const {
  info.Role = AccessibleRole;
  info.Name = AccessibleName;
  info.Bounds = BoundsRect();
  if (!Enabled()) info.State |= asUnavailable;
  if (!Visible()) info.State |= asInvisible;
  if (TabStop && Enabled()) info.State |= asFocusable;
  if (Focused() && Parent_->HasKeyboardFocus() && FocusedItem() < 0) info.State |= asFocused;
}

TAccessibleInfo TControl::DescribeItem(int) const { return {}; }
bool TControl::DoDefaultAction() { return false; }
bool TControl::DoItemDefaultAction(int) { return false; }

void TControl::NotifyAccessible(TAccEvent event, int item) {
  if (Parent_) Parent_->NotifyAccessible(event, ItemId(this, item));
}

TAccId TControl::AccessibleId() const { return Parent_ ? AccSerial_ * kAccItemSpan : 0; }

void TLabel::Describe(TAccessibleInfo& info) const {
  TGraphicControl::Describe(info);
  if (info.Role == arNone) info.Role = arStaticText;
  if (info.Name.empty()) info.Name = Caption_;
  if (info.Role == arStaticText) info.State |= asReadOnly;
}

// --- TForm: focus -------------------------------------------------------------------------

std::vector<TControl*> TForm::TabOrder() const {
  std::vector<TControl*> order;
  for (TControl* c : Controls_)
    if (c->CanFocus()) order.push_back(c);
  const bool rtl = UseRightToLeftReading();
  std::stable_sort(order.begin(), order.end(),
                   [rtl](const TControl* a, const TControl* b) { return ReadsBefore(a, b, rtl); });
  return order;
}

bool TForm::SetFocusedControl(TControl* c) {
  if (c && (c->Parent_ != this || !c->CanFocus())) return false;
  if (Focused_ == c) return true;
  TControl* old = Focused_;
  Focused_ = c;
  if (old) RunGuarded([&] { old->FocusChanged(false); });
  // The handler of the old control may have moved the focus on already.
  if (c && Focused_ == c) RunGuarded([&] { c->FocusChanged(true); });
  if (Focused_ == c) FocusChangedTo(c);
  return true;
}

void TForm::FocusChangedTo(TControl* c) {
  if (!HasKeyboardFocus_) return;
  NotifyAccessible(aeFocus, c ? ItemId(c, c->FocusedItem()) : kAccSelf);
}

bool TForm::SelectNext(bool forward) {
  const std::vector<TControl*> order = TabOrder();
  if (order.empty()) return false;
  auto at = std::find(order.begin(), order.end(), Focused_);
  TControl* next;
  if (at == order.end())
    next = forward ? order.front() : order.back();
  else if (forward)
    next = std::next(at) == order.end() ? order.front() : *std::next(at);
  else
    next = at == order.begin() ? order.back() : *std::prev(at);
  return SetFocusedControl(next);
}

void TForm::ControlLostFocus(TControl* c) {
  if (Focused_ != c) return;
  // The next tab stop after c in reading order (round the end), c itself left out.
  std::vector<TControl*> order;
  for (TControl* o : Controls_)
    if (o == c || o->CanFocus()) order.push_back(o);
  const bool rtl = UseRightToLeftReading();
  std::stable_sort(order.begin(), order.end(),
                   [rtl](const TControl* a, const TControl* b) { return ReadsBefore(a, b, rtl); });
  TControl* next = nullptr;
  auto at = std::find(order.begin(), order.end(), c);
  for (size_t k = 1; at != order.end() && k < order.size(); ++k) {
    TControl* o = order[(size_t(at - order.begin()) + k) % order.size()];
    if (o != c) {
      next = o;
      break;
    }
  }
  Focused_ = nullptr;
  if (next) {
    SetFocusedControl(next);
  } else {
    FocusChangedTo(nullptr);
  }
}

bool TForm::KeyboardCuesShown() const {
  return KeyboardCues_ || (HasBackend() && Backend().WindowSystem->DisplaySettings().KeyboardCuesAlways);
}

void TForm::ShowKeyboardCues() {
  if (KeyboardCues_) return;
  KeyboardCues_ = true;
  if (Native_) Native_->KeyboardCuesShown();
  if (Focused_) Focused_->Invalidate();
}

void TForm::HandleKeyboardCues(bool shown) {
  if (KeyboardCues_ == shown) return;
  KeyboardCues_ = shown;
  if (Focused_) Focused_->Invalidate();
}

void TForm::HandleFocusChanged(bool gained) {
  if (HasKeyboardFocus_ == gained) return;
  HasKeyboardFocus_ = gained;
  if (!gained) {
    if (Focused_ && KeyboardCuesShown()) Focused_->Invalidate();
    return;
  }
  // Nothing is focused until the user picks a control (Tab, a click): the first Tab then
  // lands on the first control, not the second.
  if (Focused_ && KeyboardCuesShown()) Focused_->Invalidate();
  FocusChangedTo(Focused_);
}

bool TForm::HandleKeyDown(TKey key, TShiftState shift) {
  // Shift and Ctrl alone start shortcuts and selections; any other key is keyboard use.
  if (key != kKeyShift && key != kKeyControl) ShowKeyboardCues();
  if (Focused_ && Focused_->CanFocus()) {
    bool handled = false;
    TControl* c = Focused_;
    // A handler that fails has still taken the key.
    if (!RunGuarded([&] { handled = c->KeyDown(key, shift); }) || handled) return true;
  }
  if (key == kKeyTab && !(shift & (ssCtrl | ssAlt)) && SelectNext(!(shift & ssShift))) return true;
  if (OnKeyDown) {
    TKey k = key;
    RunGuarded([&] { OnKeyDown(this, k, shift); });
    if (k == kKeyNone) return true;
  }
  if (key == kKeyEscape && EscapeCloses && !(shift & (ssShift | ssCtrl | ssAlt))) {
    HandleCloseRequest();
    return true;
  }
  return false;
}

void TForm::HandleDisplayChange() {
  Invalidate();
  if (OnDisplayChange) RunGuarded([&] { OnDisplayChange(this); });
}

// --- TForm: accessibility -----------------------------------------------------------------

TControl* TForm::ControlOfAccessible(TAccId id, int& item) const {
  item = -1;
  if (id == kAccSelf) return nullptr;
  const TAccId serial = id / kAccItemSpan;
  for (TControl* c : Controls_) {
    if (c->AccSerial_ != serial) continue;
    item = int(id % kAccItemSpan) - 1;
    return c;
  }
  return nullptr;
}

std::optional<TAccessibleInfo> TForm::DescribeAccessible(TAccId id) const {
  if (id == kAccSelf) {
    TAccessibleInfo info;
    info.Role = arClient;
    info.Name = Caption_;
    info.Bounds = ClientRect();
    info.State = asFocusable;
    if (!Visible()) info.State |= asInvisible;
    if (HasKeyboardFocus_ && !Focused_) info.State |= asFocused;
    if (OnDescribe) OnDescribe(info);
    return info;
  }
  int item;
  const TControl* c = ControlOfAccessible(id, item);
  if (!c) return std::nullopt;
  if (item < 0) return c->Accessible();
  if (item >= c->AccessibleItemCount()) return std::nullopt;
  return c->DescribeItem(item);
}

std::vector<TAccId> TForm::AccessibleChildren(TAccId id) const {
  std::vector<TAccId> out;
  if (id == kAccSelf) {
    std::vector<TControl*> shown;
    for (TControl* c : Controls_)
      if (c->Visible() && c->Accessible().Role != arNone) shown.push_back(c);
    const bool rtl = UseRightToLeftReading();
    std::stable_sort(shown.begin(), shown.end(),
                     [rtl](const TControl* a, const TControl* b) { return ReadsBefore(a, b, rtl); });
    for (TControl* c : shown) out.push_back(c->AccessibleId());
    return out;
  }
  int item;
  const TControl* c = ControlOfAccessible(id, item);
  if (!c || item >= 0) return out;
  for (int i = 0; i < c->AccessibleItemCount(); ++i) out.push_back(ItemId(c, i));
  return out;
}

TAccId TForm::AccessibleParent(TAccId id) const {
  const TAccId control = id - id % kAccItemSpan;
  return control == id ? kAccSelf : control;
}

std::optional<TAccId> TForm::AccessibleFocus() const {
  if (!HasKeyboardFocus_) return std::nullopt;
  return Focused_ ? ItemId(Focused_, Focused_->FocusedItem()) : kAccSelf;
}

TAccId TForm::AccessibleAt(TPoint p) const {
  for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it) {
    const TControl* c = *it;
    if (!c->Visible() || !c->BoundsRect().Contains(p) || c->Accessible().Role == arNone) continue;
    for (int i = 0; i < c->AccessibleItemCount(); ++i)
      if (c->DescribeItem(i).Bounds.Contains(p)) return ItemId(c, i);
    return c->AccessibleId();
  }
  return kAccSelf;
}

bool TForm::AccessibleDoDefaultAction(TAccId id) {
  int item;
  TControl* c = ControlOfAccessible(id, item);
  if (!c || !c->Visible() || !c->Enabled()) return false;
  bool done = false;
  RunGuarded([&] { done = item < 0 ? c->DoDefaultAction() : c->DoItemDefaultAction(item); });
  return done;
}

bool TForm::AccessibleTakeFocus(TAccId id) {
  int item;
  TControl* c = ControlOfAccessible(id, item);
  return c && SetFocusedControl(c);
}

void TForm::NotifyAccessible(TAccEvent event, TAccId id) {
  if (!Native_) return;
  // An element the tree leaves out (a label that names a control) changes unheard.
  if (id != kAccSelf) {
    const std::optional<TAccessibleInfo> info = DescribeAccessible(id);
    if (!info || info->Role == arNone) return;
  }
  Native_->NotifyAccessible(event, id);
}

}  // namespace ui
