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
bool ReadsBefore(const TControl* A, const TControl* B, bool Rtl) {
  // Rows are told apart by the exact Top. A control at Top 10 comes before one at Top 11 even if
  // it lies further right.
  if (A->Top() != B->Top()) return A->Top() < B->Top();
  // From right to left it is the right edges that count, so the control reaching furthest right
  // comes first whatever its width.
  return Rtl ? A->BoundsRect().Right > B->BoundsRect().Right : A->Left() < B->Left();
}

// An item's id is its control's id plus the index plus one: item 0 is base + 1, item 2 is base +
// 3. A negative Item means the control itself and gives the base. ControlOfAccessible undoes this.
TAccId ItemId(const TControl* C, int Item) {
  return C->AccessibleId() + (Item >= 0 ? TAccId(Item) + 1 : 0);
}
}  // namespace

// --- TControl: focus --------------------------------------------------------------------

bool TControl::CanFocus() const { return TabStop && Parent_ && Visible() && Enabled(); }

bool TControl::Focused() const { return Parent_ && Parent_->Focused_ == this; }

void TControl::SetFocus() {
  if (Parent_) Parent_->SetFocusedControl(this);
}

bool TControl::FocusCueShown() const {
  // Focused() is tested first because it also proves that Parent_ is set.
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
  // Runs last, so the handler sees the finished description and can override any part of it.
  if (OnDescribe) OnDescribe(info);
  return info;
}

void TControl::Describe(TAccessibleInfo& Info) const {
  Info.Role = AccessibleRole;
  Info.Name = AccessibleName;
  Info.Bounds = BoundsRect();
  if (!Enabled()) Info.State |= asUnavailable;
  if (!Visible()) Info.State |= asInvisible;
  if (TabStop && Enabled()) Info.State |= asFocusable;
  // When an item inside has the focus (FocusedItem() is 0 or more), the control does not claim it
  // too; AccessibleFocus then names the item.
  if (Focused() && Parent_->HasKeyboardFocus() && FocusedItem() < 0) Info.State |= asFocused;
}

TAccessibleInfo TControl::DescribeItem(int) const { return {}; }
bool TControl::DoDefaultAction() { return false; }
bool TControl::DoItemDefaultAction(int) { return false; }

void TControl::NotifyAccessible(TAccEvent Event, int Item) {
  if (Parent_) Parent_->NotifyAccessible(Event, ItemId(this, Item));
}

// Multiplying by the span leaves room after each control's id for the ids of its items. A control
// without a form has no serial in use and gives 0.
TAccId TControl::AccessibleId() const { return Parent_ ? AccSerial_ * kAccItemSpan : 0; }

void TLabel::Describe(TAccessibleInfo& Info) const {
  // The general description comes first and only its gaps are filled, so a role or name set on the
  // label wins over the static-text role and the caption.
  TGraphicControl::Describe(Info);
  if (Info.Role == arNone) Info.Role = arStaticText;
  if (Info.Name.empty()) Info.Name = Caption_;
  if (Info.Role == arStaticText) Info.State |= asReadOnly;
}

// --- TForm: focus -------------------------------------------------------------------------

std::vector<TControl*> TForm::TabOrder() const {
  std::vector<TControl*> order;
  for (TControl* c : Controls_)
    if (c->CanFocus()) order.push_back(c);
  const bool rtl = UseRightToLeftReading();
  // The sort is stable: controls with equal places keep their order in Controls_.
  std::stable_sort(order.begin(), order.end(),
                   [rtl](const TControl* A, const TControl* B) { return ReadsBefore(A, B, rtl); });
  return order;
}

// Null clears the focus. False means that C belongs to another form or cannot take the focus now;
// true is also returned when C already had it, and then nobody is told.
bool TForm::SetFocusedControl(TControl* C) {
  if (C && (C->Parent_ != this || !C->CanFocus())) return false;
  if (Focused_ == C) return true;
  TControl* old = Focused_;
  // Set before any handler runs, so the old control already sees itself unfocused, and a handler
  // that calls back in here works from the new state.
  Focused_ = C;
  if (old) RunGuarded([&] { old->FocusChanged(false); });
  // The handler of the old control may have moved the focus on already.
  if (C && Focused_ == C) RunGuarded([&] { C->FocusChanged(true); });
  // Announced only if both handlers left the focus on C. A nested call that moved it has already
  // made its own announcement.
  if (Focused_ == C) FocusChangedTo(C);
  return true;
}

void TForm::FocusChangedTo(TControl* C) {
  // Nothing is announced while the keyboard is elsewhere; HandleFocusChanged announces the focused
  // control when it comes back.
  if (!HasKeyboardFocus_) return;
  NotifyAccessible(aeFocus, C ? ItemId(C, C->FocusedItem()) : kAccSelf);
}

bool TForm::SelectNext(bool Forward) {
  const std::vector<TControl*> order = TabOrder();
  if (order.empty()) return false;
  auto at = std::find(order.begin(), order.end(), Focused_);
  TControl* next;
  // Nothing is focused, or the focused control has since become hidden or disabled: Tab starts at
  // the first stop, Shift+Tab at the last.
  if (at == order.end())
    next = Forward ? order.front() : order.back();
  else if (Forward)
    next = std::next(at) == order.end() ? order.front() : *std::next(at);
  else
    next = at == order.begin() ? order.back() : *std::prev(at);
  return SetFocusedControl(next);
}

void TForm::ControlLostFocus(TControl* C) {
  if (Focused_ != C) return;
  // The next tab stop after c in reading order (round the end), c itself left out.
  std::vector<TControl*> order;
  // C is let in even if it can no longer take the focus, because its place in the order is where
  // the search starts.
  for (TControl* o : Controls_)
    if (o == C || o->CanFocus()) order.push_back(o);
  const bool rtl = UseRightToLeftReading();
  std::stable_sort(order.begin(), order.end(),
                   [rtl](const TControl* A, const TControl* B) { return ReadsBefore(A, B, rtl); });
  TControl* next = nullptr;
  auto at = std::find(order.begin(), order.end(), C);
  for (size_t k = 1; at != order.end() && k < order.size(); ++k) {
    // Wraps round the end. With A, B, C in order and C losing the focus, its index is 2, and k = 1
    // gives (2 + 1) % 3 = 0, which is A.
    TControl* o = order[(size_t(at - order.begin()) + k) % order.size()];
    if (o != C) {
      next = o;
      break;
    }
  }
  // Cleared first so that SetFocusedControl finds no old control: C, which may be on its way out
  // of the form, gets no FocusChanged call.
  Focused_ = nullptr;
  if (next) {
    SetFocusedControl(next);
  } else {
    // No other tab stop is left, so the focus is reported as being on the form itself.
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

// Unlike ShowKeyboardCues, this can also turn the cues off, and it does not pass the change on to
// Native_.
void TForm::HandleKeyboardCues(bool Shown) {
  if (KeyboardCues_ == Shown) return;
  KeyboardCues_ = Shown;
  if (Focused_) Focused_->Invalidate();
}

// The focus ring depends on HasKeyboardFocus_, so both gain and loss repaint the focused control
// if cues are on. Only a gain is announced. Focused_ is kept through a loss, so the same control
// has the focus on return.
void TForm::HandleFocusChanged(bool Gained) {
  if (HasKeyboardFocus_ == Gained) return;
  HasKeyboardFocus_ = Gained;
  if (!Gained) {
    if (Focused_ && KeyboardCuesShown()) Focused_->Invalidate();
    return;
  }
  // Nothing is focused until the user picks a control (Tab, a click): the first Tab then
  // lands on the first control, not the second.
  if (Focused_ && KeyboardCuesShown()) Focused_->Invalidate();
  FocusChangedTo(Focused_);
}

// Offers the key in turn to the focused control, Tab navigation, the form's OnKeyDown and the
// Escape rule, and stops at the first that takes it. False tells the caller that nobody did.
bool TForm::HandleKeyDown(TKey Key, TShiftState Shift) {
  // Shift and Ctrl alone start shortcuts and selections; any other key is keyboard use.
  if (Key != kKeyShift && Key != kKeyControl) ShowKeyboardCues();
  // Asked again because the control may have been hidden or disabled since it got the focus.
  if (Focused_ && Focused_->CanFocus()) {
    bool handled = false;
    TControl* c = Focused_;
    // A handler that fails has still taken the key.
    if (!RunGuarded([&] { handled = c->KeyDown(Key, Shift); }) || handled) return true;
  }
  // Shift reverses the direction; Ctrl or Alt leaves the key alone. On a form without tab stops
  // SelectNext fails and Tab goes on to OnKeyDown.
  if (Key == kKeyTab && !(Shift & (ssCtrl | ssAlt)) && SelectNext(!(Shift & ssShift))) return true;
  if (OnKeyDown) {
    // The handler works on a copy and takes the key by setting it to kKeyNone. Any other change
    // has no effect, as the Escape test below reads the original Key.
    TKey k = Key;
    RunGuarded([&] { OnKeyDown(this, k, Shift); });
    if (k == kKeyNone) return true;
  }
  if (Key == kKeyEscape && EscapeCloses && !(Shift & (ssShift | ssCtrl | ssAlt))) {
    // Goes through Close, so OnCloseQuery may still refuse; the key counts as taken either way.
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

TControl* TForm::ControlOfAccessible(TAccId Id, int& Item) const {
  Item = -1;
  if (Id == kAccSelf) return nullptr;
  const TAccId serial = Id / kAccItemSpan;
  for (TControl* c : Controls_) {
    if (c->AccSerial_ != serial) continue;
    // A remainder of 0 gives -1, the control itself; 1 gives item 0.
    Item = int(Id % kAccItemSpan) - 1;
    return c;
  }
  // Null stands both for the form's own id and for a control that has gone, so callers that must
  // tell them apart test for kAccSelf first.
  return nullptr;
}

std::optional<TAccessibleInfo> TForm::DescribeAccessible(TAccId Id) const {
  if (Id == kAccSelf) {
    TAccessibleInfo info;
    info.Role = arClient;
    info.Name = Caption_;
    info.Bounds = ClientRect();
    info.State = asFocusable;
    if (!Visible()) info.State |= asInvisible;
    // The form claims the focus only while none of its controls has it.
    if (HasKeyboardFocus_ && !Focused_) info.State |= asFocused;
    if (OnDescribe) OnDescribe(info);
    return info;
  }
  int item;
  const TControl* c = ControlOfAccessible(Id, item);
  if (!c) return std::nullopt;
  if (item < 0) return c->Accessible();
  // The list may have shrunk since the id was handed out.
  if (item >= c->AccessibleItemCount()) return std::nullopt;
  return c->DescribeItem(item);
}

std::vector<TAccId> TForm::AccessibleChildren(TAccId Id) const {
  std::vector<TAccId> out;
  if (Id == kAccSelf) {
    std::vector<TControl*> shown;
    for (TControl* c : Controls_)
      if (c->Visible() && c->Accessible().Role != arNone) shown.push_back(c);
    const bool rtl = UseRightToLeftReading();
    std::stable_sort(shown.begin(), shown.end(),
                     [rtl](const TControl* A, const TControl* B) { return ReadsBefore(A, B, rtl); });
    for (TControl* c : shown) out.push_back(c->AccessibleId());
    return out;
  }
  int item;
  const TControl* c = ControlOfAccessible(Id, item);
  // Items have no children of their own, and an unknown id gives an empty list as well.
  if (!c || item >= 0) return out;
  for (int i = 0; i < c->AccessibleItemCount(); ++i) out.push_back(ItemId(c, i));
  return out;
}

TAccId TForm::AccessibleParent(TAccId Id) const {
  // Rounds down to the control's id. An item's id changes by this and so yields its control; a
  // control's id does not, and its parent is the form.
  const TAccId control = Id - Id % kAccItemSpan;
  return control == Id ? kAccSelf : control;
}

std::optional<TAccId> TForm::AccessibleFocus() const {
  if (!HasKeyboardFocus_) return std::nullopt;
  return Focused_ ? ItemId(Focused_, Focused_->FocusedItem()) : kAccSelf;
}

TAccId TForm::AccessibleAt(TPoint P) const {
  // Backwards, because HandlePaint draws in list order and the last control lies on top.
  for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it) {
    const TControl* c = *it;
    if (!c->Visible() || !c->BoundsRect().Contains(P) || c->Accessible().Role == arNone) continue;
    // Items are tried before their control, so the answer is the innermost element. Their bounds
    // are compared with the same client point as the control's.
    for (int i = 0; i < c->AccessibleItemCount(); ++i)
      if (c->DescribeItem(i).Bounds.Contains(P)) return ItemId(c, i);
    return c->AccessibleId();
  }
  return kAccSelf;
}

bool TForm::AccessibleDoDefaultAction(TAccId Id) {
  int item;
  TControl* c = ControlOfAccessible(Id, item);
  if (!c || !c->Visible() || !c->Enabled()) return false;
  bool done = false;
  // If the action fails part way, done is still false.
  RunGuarded([&] { done = item < 0 ? c->DoDefaultAction() : c->DoItemDefaultAction(item); });
  return done;
}

bool TForm::AccessibleTakeFocus(TAccId Id) {
  int item;
  TControl* c = ControlOfAccessible(Id, item);
  // An item's id puts the focus on the control that holds it; the item index is not used.
  return c && SetFocusedControl(c);
}

void TForm::NotifyAccessible(TAccEvent Event, TAccId Id) {
  if (!Native_) return;
  // An element the tree leaves out (a label that names a control) changes unheard.
  if (Id != kAccSelf) {
    const std::optional<TAccessibleInfo> info = DescribeAccessible(Id);
    // An id whose control or item has gone is dropped here too.
    if (!info || info->Role == arNone) return;
  }
  Native_->NotifyAccessible(Event, Id);
}

}  // namespace ui
