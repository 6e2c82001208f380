// How a window and its controls describe themselves to assistive technology (screen readers,
// magnifiers, voice control): a name, a role, a value, states and a default action for each
// element, laid out as a tree with the window's client area at its root. The toolkit builds
// the tree from the controls; each backend hands it to the platform's accessibility layer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ui/Types.h"

namespace ui {

// What an element is. The roles are the common ground of the platforms' accessibility APIs.
enum TAccRole {
  arNone,         // not exposed
  arClient,       // a window's client area: the root of its tree
  arStaticText,   // a label, a heading, a read-only text
  arPushButton,
  arCheckButton,  // an on/off switch
  arRadioButton,  // one choice of a group
  arGrouping,     // a group of choices (its items are the children)
  arSpinButton,   // a bounded number stepped up and down
  arLink,
};

// States, a bit set.
enum TAccStateFlag : uint32_t {
  asUnavailable = 1,  // disabled
  asFocusable = 2,
  asFocused = 4,
  asChecked = 8,
  asSelectable = 16,
  asSelected = 32,
  asReadOnly = 64,
  asLinked = 128,
  asInvisible = 256,
  asLive = 512,  // a status whose changes of name are announced, as a status line's are
};
using TAccStates = uint32_t;

// A bounded number as a number, for the platforms that expose it beside its text (Value).
struct TAccRange {
  double Current = 0, Min = 0, Max = 0, Step = 0;
  friend bool operator==(const TAccRange&, const TAccRange&) = default;
};

struct TAccessibleInfo {
  TAccRole Role = arNone;
  std::string Name;           // what the element is called, as the user sees it
  std::string Value;          // its current value in the units shown ("40 min"), if any
  std::string Description;
  std::string DefaultAction;  // the verb of its default action ("Press"), empty for none
  TAccStates State = 0;
  TRect Bounds;               // in the window's client coordinates
  std::optional<TAccRange> Range;  // a spin button's number
};

// What changed, for the platform's accessibility events.
enum TAccEvent {
  aeFocus,        // the element got the keyboard focus
  aeNameChange,
  aeValueChange,
  aeStateChange,  // checked, enabled...
  aeSelection,    // the element became the selected item of its group
};

// The names of the default actions in the interface's language, set by the program on each
// window (TForm::AccessibleActions).
struct TAccActionNames {
  std::string Press = "Press";
  std::string Check = "Check";
  std::string Uncheck = "Uncheck";
  std::string Jump = "Jump";
  std::string Select = "Select";
};

// An element's id within its window's tree: 0 is the client area itself; a control's id is
// its serial on the form times kAccItemSpan, and an item of a control (a choice of a group)
// is the control's id plus the item's index plus one. Ids stay valid for as long as the
// control stays on its form.
using TAccId = uint32_t;
constexpr TAccId kAccSelf = 0;
constexpr TAccId kAccItemSpan = 256;

}  // namespace ui
