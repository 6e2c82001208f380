// IAccessible over the form's accessibility tree. Child ids are the toolkit's element ids
// (TAccId), unique within the window, so an event's child id names any element of it and
// the client object resolves every id; an element with children of its own (a group) is
// also handed out as an object of its own. Every call runs on the window's thread (COM
// marshals clients' calls through the message loop) and asks the form afresh, so nothing
// here caches what the form shows.
#include "ui/win32/WinAccessible.h"

#include "ui/Forms.h"

#include <oleacc.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "ui/win32/WinText.h"

namespace ui::win32 {

namespace {

// Maps the toolkit's role to the MSAA role constant that get_accRole hands out. arNone, like a
// value outside the cases, falls through to the return after the switch and is reported as a
// client area, so a client always receives a valid role.
LONG RoleOf(TAccRole Role) {
  switch (Role) {
    case arClient: return ROLE_SYSTEM_CLIENT;
    case arStaticText: return ROLE_SYSTEM_STATICTEXT;
    case arPushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case arCheckButton: return ROLE_SYSTEM_CHECKBUTTON;
    case arRadioButton: return ROLE_SYSTEM_RADIOBUTTON;
    case arGrouping: return ROLE_SYSTEM_GROUPING;
    case arSpinButton: return ROLE_SYSTEM_SPINBUTTON;
    case arLink: return ROLE_SYSTEM_LINK;
    case arNone: break;
  }
  return ROLE_SYSTEM_CLIENT;
}

// Each toolkit flag is translated on its own, so states combine: asFocusable, asFocused and
// asChecked together give the three matching STATE_SYSTEM bits in one number. With none of the
// flags set the result is 0, which MSAA reads as the normal state. A new toolkit flag reaches
// clients only once it has a line here.
LONG StatesOf(TAccStates S) {
  LONG out = 0;
  if (S & asUnavailable) out |= STATE_SYSTEM_UNAVAILABLE;
  if (S & asFocusable) out |= STATE_SYSTEM_FOCUSABLE;
  if (S & asFocused) out |= STATE_SYSTEM_FOCUSED;
  if (S & asChecked) out |= STATE_SYSTEM_CHECKED;
  if (S & asSelectable) out |= STATE_SYSTEM_SELECTABLE;
  if (S & asSelected) out |= STATE_SYSTEM_SELECTED;
  if (S & asReadOnly) out |= STATE_SYSTEM_READONLY;
  if (S & asLinked) out |= STATE_SYSTEM_LINKED;
  if (S & asInvisible) out |= STATE_SYSTEM_INVISIBLE;
  return out;
}

// Hands text to a COM client as a newly allocated BSTR, which the client frees. Out is cleared
// first, so the client never sees a stale pointer when there is no text or no memory.
HRESULT Text(const std::string& Text, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  // S_FALSE with a null string is how MSAA says that an element lacks this property; it is a
  // success code, not an error.
  if (Text.empty()) return S_FALSE;
  *Out = SysAllocString(Widen(Text).c_str());
  return *Out ? S_OK : E_OUTOFMEMORY;
}

// Fills an out parameter with a 32-bit integer. VariantInit overwrites without releasing, so V
// must not hold a string or an object at this point. Roles and states go out through here as well,
// since they are VT_I4 too.
void SetId(VARIANT* V, LONG Id) {
  VariantInit(V);
  V->vt = VT_I4;
  V->lVal = Id;
}

// A COM object implementing Interface that is born with one reference and deletes itself at
// its last release.
template <class Interface>
class TCounted : public Interface {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because refs_ is gone once the object has deleted itself.
    // The interlocked calls make sure that only one release can see zero.
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return ULONG(n);
  }

 protected:
  TCounted() = default;
  // Virtual, because Release() deletes through TCounted and the derived class's members (the
  // shared root, the id list) must go too. Protected, so that outside code ends an object by
  // Release() and not by delete.
  virtual ~TCounted() = default;

 private:
  LONG refs_ = 1;
};

// The children of one element as AccessibleChildren() hands them to a client: a simple
// element as its child id, an element with children of its own (a group) as its object,
// so that a client walking the tree reaches the group's items.
class TAccessibleEnum final : public TCounted<IEnumVARIANT> {
 public:
  // Ids is the list of children as it stood when the enumeration was requested; At lets Clone()
  // start at the same position.
  TAccessibleEnum(std::shared_ptr<TAccessibleRoot> Root, std::vector<TAccId> Ids, size_t At = 0)
      : root_(std::move(Root)), ids_(std::move(Ids)), at_(At) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Riid, void** Ppv) override {
    if (!Ppv) return E_POINTER;
    if (Riid == __uuidof(IUnknown) || Riid == __uuidof(IEnumVARIANT)) {
      *Ppv = static_cast<IEnumVARIANT*>(this);
      // The pointer placed in Ppv counts as a reference of its own, which the caller must release.
      AddRef();
      return S_OK;
    }
    *Ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Defined below TAccessibleObject, because it creates objects of that class for groups.
  HRESULT STDMETHODCALLTYPE Next(ULONG Count, VARIANT* Out, ULONG* Fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG Count) override {
    at_ = std::min(ids_.size(), at_ + Count);
    return at_ < ids_.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    at_ = 0;
    return S_OK;
  }
  // The copy has its own list and position, so moving one enumeration leaves the other where it
  // was. Both share the same root.
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** Out) override {
    if (!Out) return E_POINTER;
    *Out = new (std::nothrow) TAccessibleEnum(root_, ids_, at_);
    return *Out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  // Shared with the window's other accessibility objects. A client may hold this enumeration after
  // the form is gone, so root_->Form is tested before it is used.
  std::shared_ptr<TAccessibleRoot> root_;
  std::vector<TAccId> ids_;
  // Index in ids_ of the next element to hand out; equal to the size when the enumeration is
  // finished.
  size_t at_;
};

// One element of the tree (the client area, or a group) as a COM object.
class TAccessibleObject final : public TCounted<IAccessible> {
 public:
  TAccessibleObject(std::shared_ptr<TAccessibleRoot> Root, TAccId Id)
      : root_(std::move(Root)), id_(Id) {}

  // --- IUnknown ---
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Riid, void** Ppv) override {
    if (!Ppv) return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so a single pointer answers for
    // all three.
    if (Riid == __uuidof(IUnknown) || Riid == __uuidof(IDispatch) || Riid == __uuidof(IAccessible)) {
      *Ppv = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // AccessibleChildren() asks for an enumeration of the children, and otherwise would
    // number them 1 to n; each request gets an enumeration of its own, as is customary.
    if (Riid == __uuidof(IEnumVARIANT) && Alive()) {
      *Ppv = new (std::nothrow) TAccessibleEnum(root_, Form().AccessibleChildren(id_));
      // No AddRef() here, unlike above: the enumeration is born with the one reference the client
      // receives.
      return *Ppv ? S_OK : E_OUTOFMEMORY;
    }
    *Ppv = nullptr;
    return E_NOINTERFACE;
  }

  // --- IDispatch: clients use the IAccessible methods themselves ---
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* N) override {
    if (!N) return E_POINTER;
    *N = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // --- IAccessible ---
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Out) override {
    if (!Out) return E_POINTER;
    *Out = nullptr;
    if (!Alive()) return RPC_E_DISCONNECTED;
    // Above the client area stands the window itself, whose object the system supplies. A group's
    // parent is another element of this tree and gets a new object over the same root.
    if (id_ == kAccSelf)
      return CreateStdAccessibleObject(root_->Window, OBJID_WINDOW, __uuidof(IDispatch),
                                       reinterpret_cast<void**>(Out));
    *Out = new (std::nothrow) TAccessibleObject(root_, Form().AccessibleParent(id_));
    return *Out ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* Out) override {
    if (!Out) return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    *Out = long(Form().AccessibleChildren(id_).size());
    return S_OK;
  }
  // Tells a client whether a child id stands for an object. S_FALSE with a null Out means that the
  // element has no children, and the client goes on using this object together with the id. Asking
  // for the element itself, by CHILDID_SELF or by its own id, is an invalid argument.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Out) override {
    if (!Out) return E_POINTER;
    *Out = nullptr;
    TAccId id;
    if (HRESULT hr = Resolve(Child, id); hr != S_OK) return hr;
    if (id == id_) return E_INVALIDARG;
    if (Form().AccessibleChildren(id).empty()) return S_FALSE;  // a simple element
    *Out = new (std::nothrow) TAccessibleObject(root_, id);
    return *Out ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Out) override {
    TAccessibleInfo info;
    if (HRESULT hr = Describe(Child, info); hr != S_OK) return hr;
    return Text(info.Name, Out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Out) override {
    TAccessibleInfo info;
    if (HRESULT hr = Describe(Child, info); hr != S_OK) return hr;
    return Text(info.Value, Out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Out) override {
    TAccessibleInfo info;
    if (HRESULT hr = Describe(Child, info); hr != S_OK) return hr;
    return Text(info.Description, Out);
  }
  // The role and the state share DescribedNumber(), which resolves and describes the child; the
  // lambda only picks the field and translates it.
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Out) override {
    return DescribedNumber(Child, Out, [](const TAccessibleInfo& Info) { return RoleOf(Info.Role); });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* Out) override {
    return DescribedNumber(Child, Out, [](const TAccessibleInfo& Info) { return StatesOf(Info.State); });
  }
  // Help and keyboard shortcuts are not offered for any element: the empty text makes Text()
  // answer S_FALSE with a null string.
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* Out) override { return Text({}, Out); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT, long* Topic) override {
    if (File) *File = nullptr;
    if (Topic) *Topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* Out) override {
    return Text({}, Out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Out) override {
    if (!Out) return E_POINTER;
    VariantInit(Out);
    if (!Alive()) return RPC_E_DISCONNECTED;
    const std::optional<TAccId> focus = Form().AccessibleFocus();
    // Focus elsewhere in the window is not this element's to report. A group's object answers
    // S_FALSE with an empty variant unless the focus is on the group or below it.
    if (!focus || !Within(*focus)) return S_FALSE;
    SetId(Out, *focus == id_ ? CHILDID_SELF : LONG(*focus));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Out) override {
    if (!Out) return E_POINTER;
    VariantInit(Out);
    if (!Alive()) return RPC_E_DISCONNECTED;
    // Looks at direct children only and reports the first one selected, as a single child id; with
    // none selected the variant stays empty.
    for (TAccId c : Form().AccessibleChildren(id_)) {
      const auto info = Form().DescribeAccessible(c);
      if (info && (info->State & asSelected)) {
        SetId(Out, LONG(c));
        return S_OK;
      }
    }
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Out) override {
    TAccessibleInfo info;
    if (HRESULT hr = Describe(Child, info); hr != S_OK) return hr;
    return Text(info.DefaultAction, Out);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long Flags, VARIANT Child) override {
    TAccId id;
    if (HRESULT hr = Resolve(Child, id); hr != S_OK) return hr;
    // The form's call stands left of && so that it runs even if an earlier step failed. With both
    // flags set, a refused focus still lets the selection be tried, and the result is then
    // S_FALSE.
    bool done = true;
    if (Flags & SELFLAG_TAKEFOCUS) done = Form().AccessibleTakeFocus(id) && done;
    // Taking the selection of a choice chooses it, as a click would.
    if (Flags & SELFLAG_TAKESELECTION) done = Form().AccessibleDoDefaultAction(id) && done;
    return done ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* X, long* Y, long* W, long* H, VARIANT Child) override {
    if (!X || !Y || !W || !H) return E_POINTER;
    TAccessibleInfo info;
    if (HRESULT hr = Describe(Child, info); hr != S_OK) return hr;
    // Bounds are in client coordinates while MSAA wants screen pixels. Only the corner is
    // converted; width and height do not depend on the origin.
    POINT p{info.Bounds.Left, info.Bounds.Top};
    ClientToScreen(root_->Window, &p);
    *X = p.x;
    *Y = p.y;
    *W = info.Bounds.Width();
    *H = info.Bounds.Height();
    return S_OK;
  }
  // First and last child look below Start, the other directions along the row of its siblings. The
  // answer is a child id even for a group; get_accChild turns that id into an object.
  HRESULT STDMETHODCALLTYPE accNavigate(long Dir, VARIANT Start, VARIANT* Out) override {
    if (!Out) return E_POINTER;
    VariantInit(Out);
    TAccId from;
    if (HRESULT hr = Resolve(Start, from); hr != S_OK) return hr;
    std::vector<TAccId> row;
    long at = -1;
    switch (Dir) {
      case NAVDIR_FIRSTCHILD:
      case NAVDIR_LASTCHILD:
        row = Form().AccessibleChildren(from);
        if (row.empty()) return S_FALSE;
        SetId(Out, LONG(Dir == NAVDIR_FIRSTCHILD ? row.front() : row.back()));
        return S_OK;
      case NAVDIR_NEXT:
      case NAVDIR_PREVIOUS:
      case NAVDIR_DOWN:
      case NAVDIR_UP:
      case NAVDIR_RIGHT:
      case NAVDIR_LEFT: {
        if (from == kAccSelf) return S_FALSE;  // the window's frame handles its siblings
        // The siblings are the children of from's parent, not of this object, because Start may
        // name an element deeper in the tree or, as CHILDID_SELF, a group itself.
        row = Form().AccessibleChildren(Form().AccessibleParent(from));
        auto it = std::find(row.begin(), row.end(), from);
        if (it == row.end()) return S_FALSE;
        at = long(it - row.begin());
        // Left and up count as previous, right and down as next: movement follows the order of the
        // children, not their place on the screen.
        const bool forward = Dir == NAVDIR_NEXT || Dir == NAVDIR_DOWN || Dir == NAVDIR_RIGHT;
        at += forward ? 1 : -1;
        // In a row of ids 4, 7, 9, next from 7 goes from index 1 to 2 and gives 9; next from 9
        // reaches 3, the size, and gives S_FALSE. Previous from 4 reaches -1, which must be caught
        // before the cast to size_t would make it huge.
        if (at < 0 || size_t(at) >= row.size()) return S_FALSE;
        SetId(Out, LONG(row[size_t(at)]));
        return S_OK;
      }
      default:
        return E_INVALIDARG;
    }
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long X, long Y, VARIANT* Out) override {
    if (!Out) return E_POINTER;
    VariantInit(Out);
    if (!Alive()) return RPC_E_DISCONNECTED;
    POINT p{X, Y};
    ScreenToClient(root_->Window, &p);
    const TPoint client{int(p.x), int(p.y)};
    const auto self = Form().DescribeAccessible(id_);
    // A point outside this element is a miss, reported as S_FALSE with an empty variant.
    if (!self || !self->Bounds.Contains(client)) return S_FALSE;
    TAccId hit = Form().AccessibleAt(client);
    // The form searches the whole window, so the hit may lie outside this group. The point is
    // inside the group's bounds all the same, so the group itself is the answer.
    if (!Within(hit)) hit = id_;
    SetId(Out, hit == id_ ? CHILDID_SELF : LONG(hit));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override {
    TAccId id;
    if (HRESULT hr = Resolve(Child, id); hr != S_OK) return hr;
    return Form().AccessibleDoDefaultAction(id) ? S_OK : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // Clients keep their references as long as they like, so this object can outlive the form.
  // Methods that reach the form check this first, directly or through Resolve(), and answer
  // RPC_E_DISCONNECTED.
  bool Alive() const { return root_ && root_->Form; }
  // Dereferences without a check; call it only after Alive() has held.
  TForm& Form() const { return *root_->Form; }
  // id lies in this element's part of the tree (itself or below it).
  bool Within(TAccId Id) const {
    // Climbs from Id through its parents until it meets this element or the client area. For the
    // client area's own object the climb finds nothing and the last line answers true, since
    // everything lies below it.
    for (TAccId at = Id; at != kAccSelf; at = Form().AccessibleParent(at))
      if (at == id_) return true;
    return id_ == kAccSelf || Id == id_;
  }
  // Turns a client's child id into an element id. CHILDID_SELF means this object's element; other
  // numbers are taken as window-wide ids, so a group's object also resolves an element outside the
  // group. Id may be used only after S_OK, which also guarantees that the form is alive and can
  // describe the element.
  HRESULT Resolve(const VARIANT& Child, TAccId& Id) const {
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (Child.vt != VT_I4) return E_INVALIDARG;
    Id = Child.lVal == CHILDID_SELF ? id_ : TAccId(Child.lVal);
    if (Child.lVal < 0 || !Form().DescribeAccessible(Id)) return E_INVALIDARG;
    return S_OK;
  }
  HRESULT Describe(const VARIANT& Child, TAccessibleInfo& Info) const {
    TAccId id;
    if (HRESULT hr = Resolve(Child, id); hr != S_OK) return hr;
    // Resolve() has just seen a description for this id, which is why the optional is dereferenced
    // without a test.
    Info = *Form().DescribeAccessible(id);
    return S_OK;
  }
  // Out gets the number Of gives for Child's description (a role, the states).
  template <class Fn>
  HRESULT DescribedNumber(const VARIANT& Child, VARIANT* Out, Fn Of) const {
    if (!Out) return E_POINTER;
    TAccessibleInfo info;
    if (HRESULT hr = Describe(Child, info); hr != S_OK) return hr;
    SetId(Out, Of(info));
    return S_OK;
  }

  std::shared_ptr<TAccessibleRoot> root_;
  TAccId id_;
};

// Hands out up to Count children and moves at_ along. With five children and Count 3, the first
// call gives three and S_OK, the second gives two and S_FALSE, which tells the client that the
// list has ended.
HRESULT STDMETHODCALLTYPE TAccessibleEnum::Next(ULONG Count, VARIANT* Out, ULONG* Fetched) {
  if (!Out) return E_POINTER;
  ULONG n = 0;
  for (; n < Count && at_ < ids_.size(); ++n, ++at_) {
    const TAccId id = ids_[at_];
    // Without a form there is nothing to ask about children, so the remaining elements go out as
    // plain ids.
    if (root_ && root_->Form && !root_->Form->AccessibleChildren(id).empty()) {
      auto* object = new (std::nothrow) TAccessibleObject(root_, id);
      if (!object) {
        // The client must not get a partial result with an error, so the groups' objects already
        // placed in Out are released here.
        for (ULONG k = 0; k < n; ++k) VariantClear(&Out[k]);
        if (Fetched) *Fetched = 0;
        return E_OUTOFMEMORY;
      }
      VariantInit(&Out[n]);
      Out[n].vt = VT_DISPATCH;
      Out[n].pdispVal = object;  // the reference it was born with goes to the client
    } else {
      SetId(&Out[n], LONG(id));
    }
  }
  if (Fetched) *Fetched = n;
  return n == Count ? S_OK : S_FALSE;
}

}  // namespace

// Makes the reply to a client's request for the window's accessible object. WParam must be the one
// that came with the request, since the system packs the object according to it.
LRESULT AccessibleClientResult(const std::shared_ptr<TAccessibleRoot>& Root, WPARAM WParam) {
  auto* object = new (std::nothrow) TAccessibleObject(Root, kAccSelf);
  if (!object) return 0;
  const LRESULT result = LresultFromObject(__uuidof(IAccessible), WParam, object);
  object->Release();  // the result holds its own reference
  // A negative value is a failure code from LresultFromObject; 0 is returned instead, the same as
  // when no object could be made.
  return result < 0 ? 0 : result;
}

void RaiseAccessibleEvent(HWND Window, TAccEvent Event, TAccId Id) {
  DWORD code = EVENT_OBJECT_FOCUS;
  switch (Event) {
    case aeFocus: code = EVENT_OBJECT_FOCUS; break;
    case aeNameChange: code = EVENT_OBJECT_NAMECHANGE; break;
    case aeValueChange: code = EVENT_OBJECT_VALUECHANGE; break;
    case aeStateChange: code = EVENT_OBJECT_STATECHANGE; break;
    case aeSelection: code = EVENT_OBJECT_SELECTION; break;
  }
  // A client reacts by asking the window for its OBJID_CLIENT object and looking up the child id
  // there. The id must therefore be one that Resolve() accepts, with CHILDID_SELF for the client
  // area itself.
  NotifyWinEvent(code, Window, OBJID_CLIENT, Id == kAccSelf ? CHILDID_SELF : LONG(Id));
}

}  // namespace ui::win32
