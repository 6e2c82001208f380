// The form's accessibility tree as ATK objects. The area's object (a GtkWidgetAccessible
// of its own type) is the tree's root; below it one object per element, made when a client
// first reaches it and kept for the area's life, so that a client holding one, or an
// event naming one, always means the same element. Every answer asks the form afresh;
// what is kept is only what clients were last told (states, children, the live text), so
// that an event can say what changed.
#include "ui/gtk/GtkAccessible.h"

#include <gtk/gtk-a11y.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Forms.h"
#include "ui/gtk/GtkGuard.h"
#include "ui/gtk/GtkOwners.h"
#include "ui/gtk/GtkWindowSystem.h"

namespace ui::gtk {

namespace {

struct TTree;

// --- the widget: a drawing area whose accessible is LwFormAccessible ---------------------

struct LwArea {
  GtkDrawingArea parent;
  TForm* form;  // not owned; null once the form is gone
  TTree* tree;  // not owned: the accessible's, while it lives
};
struct LwAreaClass {
  GtkDrawingAreaClass parent_class;
};

// --- the root: the area's accessible ------------------------------------------------------

struct LwFormAccessible {
  GtkWidgetAccessible parent;
  TTree* tree;  // owned
};
struct LwFormAccessibleClass {
  GtkWidgetAccessibleClass parent_class;
};

// --- an element below the root ----------------------------------------------------------

struct TElementData {
  TTree* tree = nullptr;  // not owned; null once the tree is gone
  TAccId id = kAccSelf;
  TGObject<AtkStateSet> told;  // the states clients were last told of
  std::string name, description, value, action;  // what the last answers pointed at
};
struct LwAccElement {
  AtkObject parent;
  TElementData* data;  // owned
};
struct LwAccElementClass {
  AtkObjectClass parent_class;
};

void TextInit(gpointer Iface, gpointer);
GType AreaType();
GType FormAccessibleType();
GType ElementType();
GType SpinType();
GType TextType();

LwArea* AsArea(gpointer P) { return reinterpret_cast<LwArea*>(P); }
LwFormAccessible* AsRoot(gpointer P) { return reinterpret_cast<LwFormAccessible*>(P); }
TElementData& Data(gpointer P) { return *reinterpret_cast<LwAccElement*>(P)->data; }

// What the tree keeps for the clients of one area.
struct TTree {
  TForm* form = nullptr;      // not owned; null once the form is gone
  AtkObject* root = nullptr;  // not owned: its finalize deletes this
  std::map<TAccId, TGObject<AtkObject>> elements;
  std::map<TAccId, std::vector<TAccId>> children;  // as clients were last told
  std::optional<TAccId> focused;  // the element clients were last told has the focus
  std::string rootName;
  std::map<TAccId, std::string> liveText;  // the text of each live element clients last read
  TGObject<AtkObject> notice;  // the transient notification a live change is spoken by

  ~TTree() { DropElements(); }
  // Each element refers to its parent, the root included: dropped when the form goes, so
  // that the root can go with its widget. Objects clients still hold answer as defunct.
  void DropElements() {
    notice.reset();
    std::map<TAccId, TGObject<AtkObject>> gone;
    gone.swap(elements);
    for (auto& [id, object] : gone) Data(object.get()).tree = nullptr;
  }
  // The area while it lives (GTK clears the root's widget when it is destroyed).
  GtkWidget* Area() const { return root ? gtk_accessible_get_widget(GTK_ACCESSIBLE(root)) : nullptr; }
};

std::optional<TAccessibleInfo> InfoOf(TTree* Tree, TAccId Id) {
  if (!Tree || !Tree->form) return std::nullopt;
  std::optional<TAccessibleInfo> info;
  // Describing runs the program's own describers: an escaping error is reported, not
  // carried into GTK.
  RunGuarded([&] { info = Tree->form->DescribeAccessible(Id); });
  return info;
}

std::vector<TAccId> ChildrenOf(TTree* Tree, TAccId Id) {
  std::vector<TAccId> out;
  if (Tree && Tree->form) RunGuarded([&] { out = Tree->form->AccessibleChildren(Id); });
  return out;
}

AtkRole RoleOf(TAccRole Role) {
  switch (Role) {
    case arClient: return ATK_ROLE_PANEL;
    case arStaticText: return ATK_ROLE_LABEL;
    case arPushButton: return ATK_ROLE_PUSH_BUTTON;
    case arCheckButton: return ATK_ROLE_TOGGLE_BUTTON;  // as GTK's own switch
    case arRadioButton: return ATK_ROLE_RADIO_BUTTON;
    case arGrouping: return ATK_ROLE_GROUPING;
    case arSpinButton: return ATK_ROLE_SPIN_BUTTON;
    case arLink: return ATK_ROLE_LINK;
    case arNone: break;
  }
  return ATK_ROLE_UNKNOWN;
}

// The states an element's description gives, as ATK's.
void AddStates(AtkStateSet* Set, const TAccessibleInfo& Info, bool Mapped) {
  const TAccStates s = Info.State;
  if (!(s & asUnavailable)) {
    atk_state_set_add_state(Set, ATK_STATE_ENABLED);
    atk_state_set_add_state(Set, ATK_STATE_SENSITIVE);
  }
  if (s & asFocusable) atk_state_set_add_state(Set, ATK_STATE_FOCUSABLE);
  if (s & asFocused) atk_state_set_add_state(Set, ATK_STATE_FOCUSED);
  if (Info.Role == arCheckButton || Info.Role == arRadioButton)
    atk_state_set_add_state(Set, ATK_STATE_CHECKABLE);
  if (s & asChecked) atk_state_set_add_state(Set, ATK_STATE_CHECKED);
  if (s & asSelectable) atk_state_set_add_state(Set, ATK_STATE_SELECTABLE);
  if (s & asSelected) atk_state_set_add_state(Set, ATK_STATE_SELECTED);
  if (s & asReadOnly) atk_state_set_add_state(Set, ATK_STATE_READ_ONLY);
  if (!(s & asInvisible) && Mapped) {
    atk_state_set_add_state(Set, ATK_STATE_VISIBLE);
    atk_state_set_add_state(Set, ATK_STATE_SHOWING);
  }
}

bool Mapped(TTree* Tree) {
  GtkWidget* area = Tree ? Tree->Area() : nullptr;
  return area && gtk_widget_get_mapped(area);
}

// The object of element id, made on first use.
AtkObject* ObjectOf(TTree* Tree, TAccId Id) {
  if (!Tree) return nullptr;
  if (Id == kAccSelf) return Tree->root;
  if (auto it = Tree->elements.find(Id); it != Tree->elements.end()) return it->second.get();
  const std::optional<TAccessibleInfo> info = InfoOf(Tree, Id);
  if (!info || info->Role == arNone) return nullptr;
  const GType type = info->Role == arSpinButton    ? SpinType()
                     : info->Role == arStaticText ? TextType()
                                                  : ElementType();
  auto* object = ATK_OBJECT(g_object_new(type, nullptr));
  TElementData& d = Data(object);
  d.tree = Tree;
  d.id = Id;
  Tree->elements.emplace(Id, TGObject<AtkObject>(object));
  object->role = RoleOf(info->Role);
  object->layer = ATK_LAYER_WIDGET;
  TAccId parent = kAccSelf;
  RunGuarded([&] { parent = Tree->form->AccessibleParent(Id); });
  AtkObject* up = ObjectOf(Tree, parent);
  object->accessible_parent = ATK_OBJECT(g_object_ref(up ? up : Tree->root));
  d.told.reset(atk_state_set_new());
  AddStates(d.told.get(), *info, Mapped(Tree));
  if (info->State & asLive) Tree->liveText[Id] = info->Name;
  return object;
}

// Tells clients which of the element's states changed since they were last told; a
// focus just gained is told again, as the element may have kept it while the window did not.
void TellStates(TTree* Tree, TAccId Id, bool FocusGained = false) {
  auto it = Tree->elements.find(Id);
  if (it == Tree->elements.end()) return;
  AtkObject* object = it->second.get();
  TElementData& d = Data(object);
  const std::optional<TAccessibleInfo> info = InfoOf(Tree, Id);
  if (!info) return;
  TGObject<AtkStateSet> was = std::move(d.told);
  d.told.reset(atk_state_set_new());
  AtkStateSet* now = d.told.get();
  AddStates(now, *info, Mapped(Tree));
  for (AtkStateType s : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_FOCUSABLE, ATK_STATE_CHECKED,
                         ATK_STATE_SELECTED, ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_FOCUSED}) {
    const bool on = atk_state_set_contains_state(now, s);
    const bool changed = on != bool(atk_state_set_contains_state(was.get(), s));
    if (changed || (s == ATK_STATE_FOCUSED && on && FocusGained))
      atk_object_notify_state_change(object, s, on);
  }
}

// Tells clients of a change in the children of element id (a language change reorders
// the window's controls, a hidden control leaves), as removals and additions.
void TellChildren(TTree* Tree, TAccId Id) {
  auto known = Tree->children.find(Id);
  if (known == Tree->children.end()) return;  // no client has asked for them yet
  const std::vector<TAccId> now = ChildrenOf(Tree, Id);
  if (now == known->second) return;
  AtkObject* parent = ObjectOf(Tree, Id);
  const std::vector<TAccId> was = known->second;
  known->second = now;
  for (size_t i = was.size(); i-- > 0;)
    if (AtkObject* child = ObjectOf(Tree, was[i]))
      g_signal_emit_by_name(parent, "children-changed::remove", guint(i), child);
  for (size_t i = 0; i < now.size(); ++i)
    if (AtkObject* child = ObjectOf(Tree, now[i]))
      g_signal_emit_by_name(parent, "children-changed::add", guint(i), child);
}

gint ChildCount(TTree* Tree, TAccId Id) {
  std::vector<TAccId> children = ChildrenOf(Tree, Id);
  const gint n = gint(children.size());
  if (Tree) Tree->children[Id] = std::move(children);
  return n;
}

AtkObject* RefChild(TTree* Tree, TAccId Id, gint I) {
  std::vector<TAccId> children = ChildrenOf(Tree, Id);
  if (I < 0 || size_t(I) >= children.size()) return nullptr;
  AtkObject* child = ObjectOf(Tree, children[size_t(I)]);
  Tree->children[Id] = std::move(children);
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// Client pixels of the form (device pixels) to ATK's coordinates.
void Extents(TTree* Tree, const TRect& Bounds, AtkCoordType Coords, const TRect* Parent, gint* X,
             gint* Y, gint* W, gint* H) {
  *X = *Y = *W = *H = 0;
  GtkWidget* area = Tree ? Tree->Area() : nullptr;
  if (!area) return;
  const int s = Gtk().Scale();
  *W = Bounds.Width() / s;
  *H = Bounds.Height() / s;
  if (Coords == ATK_XY_PARENT) {
    const TRect p = Parent ? *Parent : TRect{};
    *X = (Bounds.Left - p.Left) / s;
    *Y = (Bounds.Top - p.Top) / s;
    return;
  }
  GdkWindow* window = gtk_widget_get_window(area);
  if (!window) return;
  gint ox = 0, oy = 0;
  gdk_window_get_origin(window, &ox, &oy);
  *X = ox + Bounds.Left / s;
  *Y = oy + Bounds.Top / s;
  if (Coords == ATK_XY_WINDOW) {
    gint tx = 0, ty = 0;
    gdk_window_get_origin(gdk_window_get_toplevel(window), &tx, &ty);
    *X -= tx;
    *Y -= ty;
  }
}

// --- LwArea -------------------------------------------------------------------------------

void AreaClassInit(gpointer Klass, gpointer) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(Klass), FormAccessibleType());
}

GType AreaType() {
  static const GType type = g_type_register_static_simple(
      GTK_TYPE_DRAWING_AREA, "LullwickFormArea", sizeof(LwAreaClass), AreaClassInit, sizeof(LwArea),
      nullptr, GTypeFlags(0));
  return type;
}

// --- LwFormAccessible ---------------------------------------------------------------------

gpointer gRootParent = nullptr;  // GtkWidgetAccessibleClass

void RootInitialize(AtkObject* Object, gpointer Data) {
  ATK_OBJECT_CLASS(gRootParent)->initialize(Object, Data);
  auto* tree = new TTree;
  tree->form = AsArea(Data)->form;
  tree->root = Object;
  AsRoot(Object)->tree = tree;
  AsArea(Data)->tree = tree;
  Object->role = ATK_ROLE_PANEL;
}

void RootFinalize(GObject* Object) {
  TTree* tree = AsRoot(Object)->tree;
  AsRoot(Object)->tree = nullptr;
  if (tree) {
    GtkWidget* area = tree->Area();
    if (area && AsArea(area)->tree == tree) AsArea(area)->tree = nullptr;
    delete tree;
  }
  G_OBJECT_CLASS(gRootParent)->finalize(Object);
}

const gchar* RootName(AtkObject* Object) {
  TTree* tree = AsRoot(Object)->tree;
  const std::optional<TAccessibleInfo> info = InfoOf(tree, kAccSelf);
  if (!info) return ATK_OBJECT_CLASS(gRootParent)->get_name(Object);
  tree->rootName = info->Name;
  return tree->rootName.c_str();
}

gint RootChildCount(AtkObject* Object) { return ChildCount(AsRoot(Object)->tree, kAccSelf); }

AtkObject* RootRefChild(AtkObject* Object, gint I) { return RefChild(AsRoot(Object)->tree, kAccSelf, I); }

AtkStateSet* RootStates(AtkObject* Object) {
  AtkStateSet* set = ATK_OBJECT_CLASS(gRootParent)->ref_state_set(Object);
  const std::optional<TAccessibleInfo> info = InfoOf(AsRoot(Object)->tree, kAccSelf);
  // GTK's focus is on the area while the form's is on one of its controls.
  if (info && !(info->State & asFocused)) atk_state_set_remove_state(set, ATK_STATE_FOCUSED);
  return set;
}

void RootClassInit(gpointer Klass, gpointer) {
  gRootParent = g_type_class_peek_parent(Klass);
  G_OBJECT_CLASS(Klass)->finalize = Guarded<RootFinalize>;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(Klass);
  atk->initialize = Guarded<RootInitialize>;
  atk->get_name = Guarded<RootName>;
  atk->get_n_children = Guarded<RootChildCount>;
  atk->ref_child = Guarded<RootRefChild>;
  atk->ref_state_set = Guarded<RootStates>;
}

GType FormAccessibleType() {
  static const GType type = g_type_register_static_simple(
      GTK_TYPE_WIDGET_ACCESSIBLE, "LullwickFormAccessible", sizeof(LwFormAccessibleClass),
      RootClassInit, sizeof(LwFormAccessible), nullptr, GTypeFlags(0));
  return type;
}

// --- LwAccElement: AtkObject --------------------------------------------------------------

gpointer gElementParent = nullptr;  // AtkObjectClass

void ElementInit(GTypeInstance* Instance, gpointer) {
  reinterpret_cast<LwAccElement*>(Instance)->data = new TElementData;
}

void ElementFinalize(GObject* Object) {
  delete reinterpret_cast<LwAccElement*>(Object)->data;
  reinterpret_cast<LwAccElement*>(Object)->data = nullptr;
  G_OBJECT_CLASS(gElementParent)->finalize(Object);
}

std::optional<TAccessibleInfo> ElementInfo(gpointer Object) {
  const TElementData& d = Data(Object);
  return InfoOf(d.tree, d.id);
}

const gchar* ElementName(AtkObject* Object) {
  TElementData& d = Data(Object);
  const auto info = ElementInfo(Object);
  if (!info) return nullptr;
  d.name = info->Name;
  return d.name.c_str();
}

const gchar* ElementDescription(AtkObject* Object) {
  TElementData& d = Data(Object);
  const auto info = ElementInfo(Object);
  if (!info || info->Description.empty()) return nullptr;
  d.description = info->Description;
  return d.description.c_str();
}

gint ElementChildCount(AtkObject* Object) { return ChildCount(Data(Object).tree, Data(Object).id); }

AtkObject* ElementRefChild(AtkObject* Object, gint I) { return RefChild(Data(Object).tree, Data(Object).id, I); }

gint ElementIndexInParent(AtkObject* Object) {
  const TElementData& d = Data(Object);
  if (!d.tree || !d.tree->form) return -1;
  TAccId parent = kAccSelf;
  RunGuarded([&] { parent = d.tree->form->AccessibleParent(d.id); });
  const std::vector<TAccId> siblings = ChildrenOf(d.tree, parent);
  auto it = std::find(siblings.begin(), siblings.end(), d.id);
  return it == siblings.end() ? -1 : gint(it - siblings.begin());
}

AtkStateSet* ElementStates(AtkObject* Object) {
  AtkStateSet* set = atk_state_set_new();
  const auto info = ElementInfo(Object);
  if (!info) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  AddStates(set, *info, Mapped(Data(Object).tree));
  return set;
}

AtkAttributeSet* Attribute(AtkAttributeSet* Set, const char* Name, const char* Value) {
  auto* a = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
  a->name = g_strdup(Name);
  a->value = g_strdup(Value);
  return g_slist_append(Set, a);
}

AtkAttributeSet* ElementAttributes(AtkObject* Object) {
  const auto info = ElementInfo(Object);
  AtkAttributeSet* set = nullptr;
  // A status is a live region, as a web page marks one: clients announce its changes.
  if (info && (info->State & asLive)) {
    set = Attribute(set, "live", "polite");
    set = Attribute(set, "container-live", "polite");
    set = Attribute(set, "atomic", "true");
    set = Attribute(set, "container-atomic", "true");
  }
  return set;
}

// --- LwAccElement: AtkComponent -----------------------------------------------------------

void ElementExtents(AtkComponent* Component, gint* X, gint* Y, gint* W, gint* H, AtkCoordType Coords) {
  const TElementData& d = Data(Component);
  const auto info = ElementInfo(Component);
  if (!info) {
    *X = *Y = *W = *H = 0;
    return;
  }
  TAccId parent = kAccSelf;
  if (d.tree && d.tree->form) RunGuarded([&] { parent = d.tree->form->AccessibleParent(d.id); });
  const auto parentInfo = InfoOf(d.tree, parent);
  const TRect parentBounds = parentInfo ? parentInfo->Bounds : TRect{};
  Extents(d.tree, info->Bounds, Coords, &parentBounds, X, Y, W, H);
}

gboolean ElementGrabFocus(AtkComponent* Component) {
  const TElementData& d = Data(Component);
  if (!d.tree || !d.tree->form) return FALSE;
  bool done = false;
  RunGuarded([&] { done = d.tree->form->AccessibleTakeFocus(d.id); });
  if (GtkWidget* area = d.tree->Area(); done && area) gtk_widget_grab_focus(area);
  return done;
}

AtkLayer ElementLayer(AtkComponent*) { return ATK_LAYER_WIDGET; }

void ComponentInit(gpointer Iface, gpointer) {
  auto* c = static_cast<AtkComponentIface*>(Iface);
  c->get_extents = Guarded<ElementExtents>;
  c->grab_focus = Guarded<ElementGrabFocus>;
  c->get_layer = Guarded<ElementLayer>;
}

// --- LwAccElement: AtkAction --------------------------------------------------------------

gint ActionCount(AtkAction* Action) {
  const auto info = ElementInfo(Action);
  return info && !info->DefaultAction.empty() ? 1 : 0;
}

gboolean ActionDo(AtkAction* Action, gint I) {
  const TElementData& d = Data(Action);
  if (I != 0 || !d.tree || !d.tree->form) return FALSE;
  return d.tree->form->AccessibleDoDefaultAction(d.id);  // runs the control inside the guard
}

const gchar* ActionName(AtkAction* Action, gint I) {
  const auto info = ElementInfo(Action);
  if (I != 0 || !info || info->DefaultAction.empty()) return nullptr;
  // The names GTK's own widgets give their actions.
  return info->Role == arCheckButton ? "toggle" : info->Role == arLink ? "activate" : "click";
}

const gchar* ActionLocalizedName(AtkAction* Action, gint I) {
  TElementData& d = Data(Action);
  const auto info = ElementInfo(Action);
  if (I != 0 || !info || info->DefaultAction.empty()) return nullptr;
  d.action = info->DefaultAction;
  return d.action.c_str();
}

void ActionInit(gpointer Iface, gpointer) {
  auto* a = static_cast<AtkActionIface*>(Iface);
  a->get_n_actions = Guarded<ActionCount>;
  a->do_action = Guarded<ActionDo>;
  a->get_name = Guarded<ActionName>;
  a->get_localized_name = Guarded<ActionLocalizedName>;
  a->get_description = Guarded<ActionLocalizedName>;
}

void ElementClassInit(gpointer Klass, gpointer) {
  gElementParent = g_type_class_peek_parent(Klass);
  G_OBJECT_CLASS(Klass)->finalize = Guarded<ElementFinalize>;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(Klass);
  atk->get_name = Guarded<ElementName>;
  atk->get_description = Guarded<ElementDescription>;
  atk->get_n_children = Guarded<ElementChildCount>;
  atk->ref_child = Guarded<ElementRefChild>;
  atk->get_index_in_parent = GuardedOr<ElementIndexInParent, -1>;
  atk->ref_state_set = Guarded<ElementStates>;
  atk->get_attributes = Guarded<ElementAttributes>;
}

// An element type: derived from Parent (LwAccElement's class and instance sizes), with the
// interfaces given, each with its init function.
GType RegisterElementType(GType Parent, const char* Name, GClassInitFunc ClassInit,
                          GInstanceInitFunc InstanceInit,
                          std::initializer_list<std::pair<GType, GInterfaceInitFunc>> Interfaces) {
  const GType t = g_type_register_static_simple(Parent, Name, sizeof(LwAccElementClass), ClassInit,
                                                sizeof(LwAccElement), InstanceInit, GTypeFlags(0));
  for (const auto& [iface, init] : Interfaces) {
    const GInterfaceInfo info{init, nullptr, nullptr};
    g_type_add_interface_static(t, iface, &info);
  }
  return t;
}

GType ElementType() {
  static const GType type =
      RegisterElementType(ATK_TYPE_OBJECT, "LullwickAccessible", ElementClassInit, ElementInit,
                          {{ATK_TYPE_COMPONENT, ComponentInit}, {ATK_TYPE_ACTION, ActionInit}});
  return type;
}

// --- LwAccSpin: a spin button's number (AtkValue) -----------------------------------------

void ValueAndText(AtkValue* Value, gdouble* Current, gchar** Text) {
  const auto info = ElementInfo(Value);
  if (Current) *Current = info && info->Range ? info->Range->Current : 0;
  if (Text) *Text = info && !info->Value.empty() ? g_strdup(info->Value.c_str()) : nullptr;
}

AtkRange* ValueRange(AtkValue* Value) {
  const auto info = ElementInfo(Value);
  if (!info || !info->Range) return nullptr;
  return atk_range_new(info->Range->Min, info->Range->Max, nullptr);
}

gdouble ValueIncrement(AtkValue* Value) {
  const auto info = ElementInfo(Value);
  return info && info->Range ? info->Range->Step : 0;
}

// The older calls, which some clients still make.
void SetDouble(GValue* Out, double V) {
  memset(Out, 0, sizeof(GValue));
  g_value_init(Out, G_TYPE_DOUBLE);
  g_value_set_double(Out, V);
}
void ValueCurrent(AtkValue* Value, GValue* Out) {
  const auto info = ElementInfo(Value);
  SetDouble(Out, info && info->Range ? info->Range->Current : 0);
}
void ValueMinimum(AtkValue* Value, GValue* Out) {
  const auto info = ElementInfo(Value);
  SetDouble(Out, info && info->Range ? info->Range->Min : 0);
}
void ValueMaximum(AtkValue* Value, GValue* Out) {
  const auto info = ElementInfo(Value);
  SetDouble(Out, info && info->Range ? info->Range->Max : 0);
}
void ValueMinimumIncrement(AtkValue* Value, GValue* Out) { SetDouble(Out, ValueIncrement(Value)); }

void ValueInit(gpointer Iface, gpointer) {
  auto* v = static_cast<AtkValueIface*>(Iface);
  v->get_value_and_text = Guarded<ValueAndText>;
  v->get_range = Guarded<ValueRange>;
  v->get_increment = Guarded<ValueIncrement>;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  v->get_current_value = Guarded<ValueCurrent>;
  v->get_minimum_value = Guarded<ValueMinimum>;
  v->get_maximum_value = Guarded<ValueMaximum>;
  v->get_minimum_increment = Guarded<ValueMinimumIncrement>;
  G_GNUC_END_IGNORE_DEPRECATIONS
}

GType SpinType() {
  static const GType type = RegisterElementType(ElementType(), "LullwickAccessibleSpin", nullptr, nullptr,
                                                {{ATK_TYPE_VALUE, ValueInit}, {ATK_TYPE_TEXT, TextInit}});
  return type;
}

// --- LwAccText: a static text's words, a spin button's value (AtkText) -------------------

// What the element shows as text: a static text its words, a spin button its value in the
// units shown ("40 min"), as a native spin button's entry shows its number.
std::string TextOf(gpointer Text) {
  const auto info = ElementInfo(Text);
  if (!info) return {};
  return info->Role == arSpinButton ? info->Value : info->Name;
}

// The characters [start, end) of S (end -1: to the end), as a new string.
gchar* Slice(const std::string& S, gint Start, gint End) {
  const glong n = g_utf8_strlen(S.c_str(), glong(S.size()));
  if (End < 0 || End > n) End = gint(n);
  Start = std::clamp<gint>(Start, 0, End);
  const gchar* a = g_utf8_offset_to_pointer(S.c_str(), Start);
  const gchar* b = g_utf8_offset_to_pointer(S.c_str(), End);
  return g_strndup(a, gsize(b - a));
}

gchar* TextGet(AtkText* Text, gint Start, gint End) { return Slice(TextOf(Text), Start, End); }

gint TextCount(AtkText* Text) {
  const std::string s = TextOf(Text);
  return gint(g_utf8_strlen(s.c_str(), glong(s.size())));
}

gunichar TextCharacter(AtkText* Text, gint Offset) {
  const std::string s = TextOf(Text);
  if (Offset < 0 || Offset >= gint(g_utf8_strlen(s.c_str(), glong(s.size())))) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), Offset));
}

// One line of text: a character is itself, every larger unit (word, sentence, line) the
// whole line, which is what a status reads as.
gchar* TextUnit(AtkText* Text, bool Character, gint Offset, gint* Start, gint* End) {
  const std::string s = TextOf(Text);
  const gint n = gint(g_utf8_strlen(s.c_str(), glong(s.size())));
  if (Character) {
    *Start = std::clamp<gint>(Offset, 0, n);
    *End = std::min(*Start + 1, n);
  } else {
    *Start = 0;
    *End = n;
  }
  return Slice(s, *Start, *End);
}

gchar* TextAtOffset(AtkText* Text, gint Offset, AtkTextBoundary Boundary, gint* Start, gint* End) {
  return TextUnit(Text, Boundary == ATK_TEXT_BOUNDARY_CHAR, Offset, Start, End);
}

gchar* TextStringAtOffset(AtkText* Text, gint Offset, AtkTextGranularity Granularity, gint* Start, gint* End) {
  return TextUnit(Text, Granularity == ATK_TEXT_GRANULARITY_CHAR, Offset, Start, End);
}

gint TextCaret(AtkText*) { return 0; }

void TextInit(gpointer Iface, gpointer) {
  auto* t = static_cast<AtkTextIface*>(Iface);
  t->get_text = Guarded<TextGet>;
  t->get_character_count = Guarded<TextCount>;
  t->get_character_at_offset = Guarded<TextCharacter>;
  t->get_text_at_offset = Guarded<TextAtOffset>;
  t->get_string_at_offset = Guarded<TextStringAtOffset>;
  t->get_caret_offset = Guarded<TextCaret>;
}

GType TextType() {
  static const GType type =
      RegisterElementType(ElementType(), "LullwickAccessibleText", nullptr, nullptr, {{ATK_TYPE_TEXT, TextInit}});
  return type;
}

// --- the notice: a transient notification that speaks a live element's change -----------

AtkStateSet* NoticeStates(AtkObject*) {
  AtkStateSet* set = atk_state_set_new();
  for (AtkStateType s : {ATK_STATE_ENABLED, ATK_STATE_VISIBLE, ATK_STATE_SHOWING}) atk_state_set_add_state(set, s);
  return set;
}

void NoticeClassInit(gpointer Klass, gpointer) { ATK_OBJECT_CLASS(Klass)->ref_state_set = Guarded<NoticeStates>; }

GType NoticeType() {
  static const GType type = g_type_register_static_simple(
      ATK_TYPE_OBJECT, "LullwickAccessibleNotice", sizeof(AtkObjectClass), NoticeClassInit,
      sizeof(AtkObject), nullptr, GTypeFlags(0));
  return type;
}

TTree* TreeOf(GtkWidget* Area) {
  if (!Area || !G_TYPE_CHECK_INSTANCE_TYPE(Area, AreaType())) return nullptr;
  return AsArea(Area)->tree;
}

// A live element's new text, as a screen reader hears a live region change: the old text
// removed and the new inserted, in one go.
void TellLiveText(TTree* Tree, TAccId Id, AtkObject* Object) {
  const std::optional<TAccessibleInfo> info = InfoOf(Tree, Id);
  if (!info || !(info->State & asLive)) return;
  std::string& was = Tree->liveText[Id];
  if (info->Name == was) return;
  const glong oldLength = g_utf8_strlen(was.c_str(), glong(was.size()));
  const glong newLength = g_utf8_strlen(info->Name.c_str(), glong(info->Name.size()));
  if (oldLength > 0) g_signal_emit_by_name(Object, "text-remove", gint(0), gint(oldLength), was.c_str());
  was = info->Name;
  g_signal_emit_by_name(Object, "text-insert", gint(0), gint(newLength), was.c_str());
  // Screen readers speak a live region's change in web pages only; a notification that
  // shows is spoken everywhere. While the window is on the screen, the new text shows as one.
  if (!Mapped(Tree)) return;
  if (!Tree->notice) {
    Tree->notice.reset(ATK_OBJECT(g_object_new(NoticeType(), nullptr)));
    atk_object_set_role(Tree->notice.get(), ATK_ROLE_NOTIFICATION);
    atk_object_set_parent(Tree->notice.get(), Tree->root);
  }
  atk_object_set_name(Tree->notice.get(), was.c_str());
  atk_object_notify_state_change(Tree->notice.get(), ATK_STATE_SHOWING, TRUE);
}

}  // namespace

GtkWidget* NewAccessibleArea(TForm& Form) {
  GtkWidget* area = GTK_WIDGET(g_object_new(AreaType(), nullptr));
  AsArea(area)->form = &Form;
  // The keyboard focus rests on the area, so that clients see it and the focus the form
  // gives its controls below it.
  gtk_widget_set_can_focus(area, TRUE);
  return area;
}

void NotifyAccessibleArea(GtkWidget* Area, TAccEvent Event, TAccId Id) {
  TTree* tree = TreeOf(Area);
  if (!tree || !tree->form) return;  // no client has asked for the tree: nobody to tell
  if (Id == kAccSelf) {
    if (Event == aeNameChange) g_object_notify(G_OBJECT(tree->root), "accessible-name");
    if (Event == aeFocus) {
      if (tree->focused && *tree->focused != kAccSelf) TellStates(tree, *tree->focused);
      tree->focused = kAccSelf;
      atk_object_notify_state_change(tree->root, ATK_STATE_FOCUSED, TRUE);
    }
    TellChildren(tree, kAccSelf);
    return;
  }
  AtkObject* object = ObjectOf(tree, Id);
  if (!object) return;
  TAccId parent = kAccSelf;
  RunGuarded([&] { parent = tree->form->AccessibleParent(Id); });
  switch (Event) {
    case aeFocus: {
      const std::optional<TAccId> was = tree->focused;
      tree->focused = Id;
      if (was && *was != Id) {
        if (*was == kAccSelf) atk_object_notify_state_change(tree->root, ATK_STATE_FOCUSED, FALSE);
        else TellStates(tree, *was);
      }
      TellStates(tree, Id, true);
      break;
    }
    case aeNameChange:
      g_object_notify(G_OBJECT(object), "accessible-name");
      TellLiveText(tree, Id, object);
      TellStates(tree, Id);
      break;
    case aeValueChange:
      g_object_notify(G_OBJECT(object), "accessible-value");
      break;
    case aeStateChange:
      TellStates(tree, Id);
      break;
    case aeSelection:
      // The choice moved: the old one and the new one change state.
      for (TAccId sibling : ChildrenOf(tree, parent)) TellStates(tree, sibling);
      break;
  }
  TellChildren(tree, kAccSelf);
  if (parent != kAccSelf) TellChildren(tree, parent);
}

void ForgetAccessibleForm(GtkWidget* Area) {
  if (!Area || !G_TYPE_CHECK_INSTANCE_TYPE(Area, AreaType())) return;
  AsArea(Area)->form = nullptr;
  if (TTree* tree = AsArea(Area)->tree) {
    tree->form = nullptr;
    for (auto& [id, object] : tree->elements) atk_object_notify_state_change(object.get(), ATK_STATE_DEFUNCT, TRUE);
    tree->DropElements();
  }
}

}  // namespace ui::gtk
