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

LONG RoleOf(TAccRole role) {
  switch (role) {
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

LONG StatesOf(TAccStates s) {
  LONG out = 0;
  if (s & asUnavailable) out |= STATE_SYSTEM_UNAVAILABLE;
  if (s & asFocusable) out |= STATE_SYSTEM_FOCUSABLE;
  if (s & asFocused) out |= STATE_SYSTEM_FOCUSED;
  if (s & asChecked) out |= STATE_SYSTEM_CHECKED;
  if (s & asSelectable) out |= STATE_SYSTEM_SELECTABLE;
  if (s & asSelected) out |= STATE_SYSTEM_SELECTED;
  if (s & asReadOnly) out |= STATE_SYSTEM_READONLY;
  if (s & asLinked) out |= STATE_SYSTEM_LINKED;
  if (s & asInvisible) out |= STATE_SYSTEM_INVISIBLE;
  return out;
}

HRESULT Text(const std::string& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = SysAllocString(Widen(text).c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

void SetId(VARIANT* v, LONG id) {
  VariantInit(v);
  v->vt = VT_I4;
  v->lVal = id;
}

// A COM object implementing Interface that is born with one reference and deletes itself at
// its last release.
template <class Interface>
class TCounted : public Interface {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return ULONG(n);
  }

 protected:
  TCounted() = default;
  virtual ~TCounted() = default;

 private:
  LONG refs_ = 1;
};

// The children of one element as AccessibleChildren() hands them to a client: a simple
// element as its child id, an element with children of its own (a group) as its object,
// so that a client walking the tree reaches the group's items.
class TAccessibleEnum final : public TCounted<IEnumVARIANT> {
 public:
  TAccessibleEnum(std::shared_ptr<TAccessibleRoot> root, std::vector<TAccId> ids, size_t at = 0)
      : root_(std::move(root)), ids_(std::move(ids)), at_(at) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IEnumVARIANT)) {
      *ppv = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    at_ = std::min(ids_.size(), at_ + count);
    return at_ < ids_.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) TAccessibleEnum(root_, ids_, at_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::shared_ptr<TAccessibleRoot> root_;
  std::vector<TAccId> ids_;
  size_t at_;
};

// One element of the tree (the client area, or a group) as a COM object.
class TAccessibleObject final : public TCounted<IAccessible> {
 public:
  TAccessibleObject(std::shared_ptr<TAccessibleRoot> root, TAccId id)
      : root_(std::move(root)), id_(id) {}

  // --- IUnknown ---
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
      *ppv = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // AccessibleChildren() asks for an enumeration of the children, and otherwise would
    // number them 1 to n; each request gets an enumeration of its own, as is customary.
    if (riid == __uuidof(IEnumVARIANT) && Alive()) {
      *ppv = new (std::nothrow) TAccessibleEnum(root_, Form().AccessibleChildren(id_));
      return *ppv ? S_OK : E_OUTOFMEMORY;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }

  // --- IDispatch: clients use the IAccessible methods themselves ---
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    if (!n) return E_POINTER;
    *n = 0;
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
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (id_ == kAccSelf)
      return CreateStdAccessibleObject(root_->Window, OBJID_WINDOW, __uuidof(IDispatch),
                                       reinterpret_cast<void**>(out));
    *out = new (std::nothrow) TAccessibleObject(root_, Form().AccessibleParent(id_));
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override {
    if (!out) return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    *out = long(Form().AccessibleChildren(id_).size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    TAccId id;
    if (HRESULT hr = Resolve(child, id); hr != S_OK) return hr;
    if (id == id_) return E_INVALIDARG;
    if (Form().AccessibleChildren(id).empty()) return S_FALSE;  // a simple element
    *out = new (std::nothrow) TAccessibleObject(root_, id);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    TAccessibleInfo info;
    if (HRESULT hr = Describe(child, info); hr != S_OK) return hr;
    return Text(info.Name, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    TAccessibleInfo info;
    if (HRESULT hr = Describe(child, info); hr != S_OK) return hr;
    return Text(info.Value, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    TAccessibleInfo info;
    if (HRESULT hr = Describe(child, info); hr != S_OK) return hr;
    return Text(info.Description, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (!out) return E_POINTER;
    TAccessibleInfo info;
    if (HRESULT hr = Describe(child, info); hr != S_OK) return hr;
    SetId(out, RoleOf(info.Role));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    if (!out) return E_POINTER;
    TAccessibleInfo info;
    if (HRESULT hr = Describe(child, info); hr != S_OK) return hr;
    SetId(out, StatesOf(info.State));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override { return Text({}, out); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* out) override {
    return Text({}, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    if (!Alive()) return RPC_E_DISCONNECTED;
    const std::optional<TAccId> focus = Form().AccessibleFocus();
    if (!focus || !Within(*focus)) return S_FALSE;
    SetId(out, *focus == id_ ? CHILDID_SELF : LONG(*focus));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    if (!Alive()) return RPC_E_DISCONNECTED;
    for (TAccId c : Form().AccessibleChildren(id_)) {
      const auto info = Form().DescribeAccessible(c);
      if (info && (info->State & asSelected)) {
        SetId(out, LONG(c));
        return S_OK;
      }
    }
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    TAccessibleInfo info;
    if (HRESULT hr = Describe(child, info); hr != S_OK) return hr;
    return Text(info.DefaultAction, out);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    TAccId id;
    if (HRESULT hr = Resolve(child, id); hr != S_OK) return hr;
    bool done = true;
    if (flags & SELFLAG_TAKEFOCUS) done = Form().AccessibleTakeFocus(id) && done;
    // Taking the selection of a choice chooses it, as a click would.
    if (flags & SELFLAG_TAKESELECTION) done = Form().AccessibleDoDefaultAction(id) && done;
    return done ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
    if (!x || !y || !w || !h) return E_POINTER;
    TAccessibleInfo info;
    if (HRESULT hr = Describe(child, info); hr != S_OK) return hr;
    POINT p{info.Bounds.Left, info.Bounds.Top};
    ClientToScreen(root_->Window, &p);
    *x = p.x;
    *y = p.y;
    *w = info.Bounds.Width();
    *h = info.Bounds.Height();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    TAccId from;
    if (HRESULT hr = Resolve(start, from); hr != S_OK) return hr;
    std::vector<TAccId> row;
    long at = -1;
    switch (dir) {
      case NAVDIR_FIRSTCHILD:
      case NAVDIR_LASTCHILD:
        row = Form().AccessibleChildren(from);
        if (row.empty()) return S_FALSE;
        SetId(out, LONG(dir == NAVDIR_FIRSTCHILD ? row.front() : row.back()));
        return S_OK;
      case NAVDIR_NEXT:
      case NAVDIR_PREVIOUS:
      case NAVDIR_DOWN:
      case NAVDIR_UP:
      case NAVDIR_RIGHT:
      case NAVDIR_LEFT: {
        if (from == kAccSelf) return S_FALSE;  // the window's frame handles its siblings
        row = Form().AccessibleChildren(Form().AccessibleParent(from));
        auto it = std::find(row.begin(), row.end(), from);
        if (it == row.end()) return S_FALSE;
        at = long(it - row.begin());
        const bool forward = dir == NAVDIR_NEXT || dir == NAVDIR_DOWN || dir == NAVDIR_RIGHT;
        at += forward ? 1 : -1;
        if (at < 0 || size_t(at) >= row.size()) return S_FALSE;
        SetId(out, LONG(row[size_t(at)]));
        return S_OK;
      }
      default:
        return E_INVALIDARG;
    }
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    if (!Alive()) return RPC_E_DISCONNECTED;
    POINT p{x, y};
    ScreenToClient(root_->Window, &p);
    const TPoint client{int(p.x), int(p.y)};
    const auto self = Form().DescribeAccessible(id_);
    if (!self || !self->Bounds.Contains(client)) return S_FALSE;
    TAccId hit = Form().AccessibleAt(client);
    if (!Within(hit)) hit = id_;
    SetId(out, hit == id_ ? CHILDID_SELF : LONG(hit));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    TAccId id;
    if (HRESULT hr = Resolve(child, id); hr != S_OK) return hr;
    return Form().AccessibleDoDefaultAction(id) ? S_OK : DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  bool Alive() const { return root_ && root_->Form; }
  TForm& Form() const { return *root_->Form; }
  // id lies in this element's part of the tree (itself or below it).
  bool Within(TAccId id) const {
    for (TAccId at = id; at != kAccSelf; at = Form().AccessibleParent(at))
      if (at == id_) return true;
    return id_ == kAccSelf || id == id_;
  }
  HRESULT Resolve(const VARIANT& child, TAccId& id) const {
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (child.vt != VT_I4) return E_INVALIDARG;
    id = child.lVal == CHILDID_SELF ? id_ : TAccId(child.lVal);
    if (child.lVal < 0 || !Form().DescribeAccessible(id)) return E_INVALIDARG;
    return S_OK;
  }
  HRESULT Describe(const VARIANT& child, TAccessibleInfo& info) const {
    TAccId id;
    if (HRESULT hr = Resolve(child, id); hr != S_OK) return hr;
    info = *Form().DescribeAccessible(id);
    return S_OK;
  }

  std::shared_ptr<TAccessibleRoot> root_;
  TAccId id_;
};

HRESULT STDMETHODCALLTYPE TAccessibleEnum::Next(ULONG count, VARIANT* out, ULONG* fetched) {
  if (!out) return E_POINTER;
  ULONG n = 0;
  for (; n < count && at_ < ids_.size(); ++n, ++at_) {
    const TAccId id = ids_[at_];
    if (root_ && root_->Form && !root_->Form->AccessibleChildren(id).empty()) {
      auto* object = new (std::nothrow) TAccessibleObject(root_, id);
      if (!object) {
        for (ULONG k = 0; k < n; ++k) VariantClear(&out[k]);
        if (fetched) *fetched = 0;
        return E_OUTOFMEMORY;
      }
      VariantInit(&out[n]);
      out[n].vt = VT_DISPATCH;
      out[n].pdispVal = object;  // the reference it was born with goes to the client
    } else {
      SetId(&out[n], LONG(id));
    }
  }
  if (fetched) *fetched = n;
  return n == count ? S_OK : S_FALSE;
}

}  // namespace

LRESULT AccessibleClientResult(const std::shared_ptr<TAccessibleRoot>& root, WPARAM wParam) {
  auto* object = new (std::nothrow) TAccessibleObject(root, kAccSelf);
  if (!object) return 0;
  const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, object);
  object->Release();  // the result holds its own reference
  return result < 0 ? 0 : result;
}

void RaiseAccessibleEvent(HWND window, TAccEvent event, TAccId id) {
  DWORD code = EVENT_OBJECT_FOCUS;
  switch (event) {
    case aeFocus: code = EVENT_OBJECT_FOCUS; break;
    case aeNameChange: code = EVENT_OBJECT_NAMECHANGE; break;
    case aeValueChange: code = EVENT_OBJECT_VALUECHANGE; break;
    case aeStateChange: code = EVENT_OBJECT_STATECHANGE; break;
    case aeSelection: code = EVENT_OBJECT_SELECTION; break;
  }
  NotifyWinEvent(code, window, OBJID_CLIENT, id == kAccSelf ? CHILDID_SELF : LONG(id));
}

}  // namespace ui::win32
