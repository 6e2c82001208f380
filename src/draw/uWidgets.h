// The custom controls of the settings window: stepper, toggle, flat button, segmented
// selector and link. Each is windowless, paints through a fresh TAAImage cleared to its
// BackColor, and derives every inner size from its own height (nothing is scaled by the
// screen density in here). Each takes the keyboard focus, handles its own keys, draws the
// focus ring when the window shows keyboard cues, and describes itself for assistive
// technology.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "draw/uDraw.h"
#include "draw/uPalette.h"
#include "ui/Controls.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"

// A bounded integer with round minus and plus buttons at its ends and the value with its
// unit centred between them.
class TStepper : public ui::TGraphicControl {
 public:
  explicit TStepper(ui::TComponent* AOwner);

  int32_t Value() const { return value_; }
  int32_t MinValue = 0;
  int32_t MaxValue = 100;
  int32_t Step = 1;
  const std::string& Suffix() const { return suffix_; }
  int32_t HoverPart() const { return hoverPart_; }
  int32_t PressedPart() const { return pressedPart_; }
  ui::TTimer* RepeatTimer() const { return repeatTimer_; }
  ui::TColor BackColor = palette::kBackground;
  bool RightToLeft = false;
  ui::TNotifyEvent OnChange;

  void SetValue(int32_t NewValue);
  void SetSuffix(const std::string& Text);
  // Direction steps of Step: -1 or +1 from the buttons, the wheel and the arrows, -5 or +5
  // from Page Down and Page Up.
  void StepBy(int32_t Direction);
  int32_t PartAt(int X) const;
  // The value as shown: the number and the unit ("40 min").
  std::string ValueText() const;

  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseCaptureLost() override;
  void MouseLeave() override;
  bool DoMouseWheel(ui::TShiftState Shift, int WheelDelta, ui::TPoint MousePos) override;
  bool KeyDown(ui::TKey Key, ui::TShiftState Shift) override;
  void Describe(ui::TAccessibleInfo& Info) const override;
  void Paint() override;

 private:
  void RepeatTick(ui::TObject* Sender);
  int32_t value_ = 0;
  std::string suffix_;
  int32_t hoverPart_ = 0;
  int32_t pressedPart_ = 0;
  ui::TTimer* repeatTimer_ = nullptr;  // owned by the stepper (component ownership)
};

// An on/off switch with a caption; a click flips it and the knob slides in an eased animation.
class TToggle : public ui::TGraphicControl {
 public:
  explicit TToggle(ui::TComponent* AOwner);

  bool Checked() const { return checked_; }
  double KnobPos() const { return knobPos_; }
  ui::TTimer* AnimTimer() const { return animTimer_; }
  bool Hover() const { return hover_; }
  const std::string& Caption() const { return caption_; }
  ui::TColor BackColor = palette::kBackground;
  bool RightToLeft = false;
  ui::TNotifyEvent OnChange;

  void SetChecked(bool Value);
  void SetCaption(const std::string& Text);

  void Click() override;
  void MouseEnter() override;
  void MouseLeave() override;
  bool KeyDown(ui::TKey Key, ui::TShiftState Shift) override;  // Space flips, as a click
  void Describe(ui::TAccessibleInfo& Info) const override;
  bool DoDefaultAction() override;
  void Paint() override;

 private:
  void AnimTick(ui::TObject* Sender);
  bool checked_ = false;
  double knobPos_ = 0.0;
  ui::TTimer* animTimer_ = nullptr;  // owned by the toggle
  bool hover_ = false;
  std::string caption_;
};

enum TFlatButtonStyle : int32_t { fbAccent = 0, fbOutline = 1, fbQuiet = 2 };

// A borderless rounded push button in one of three styles.
class TFlatButton : public ui::TGraphicControl {
 public:
  explicit TFlatButton(ui::TComponent* AOwner);

  TFlatButtonStyle Style = fbOutline;
  bool Hover() const { return hover_; }
  bool Pressed() const { return pressed_; }
  const std::string& Caption() const { return caption_; }
  ui::TColor BackColor = palette::kBackground;
  bool RightToLeft = false;

  void SetCaption(const std::string& Text);

  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseCaptureLost() override;
  void MouseEnter() override;
  void MouseLeave() override;
  bool KeyDown(ui::TKey Key, ui::TShiftState Shift) override;  // Space and Enter press it
  void Describe(ui::TAccessibleInfo& Info) const override;
  bool DoDefaultAction() override;
  void Paint() override;

 private:
  bool hover_ = false;
  bool pressed_ = false;
  std::string caption_;
};

// One of a few choices side by side in a rounded pill; never mirrored.
class TSegmented : public ui::TGraphicControl {
 public:
  explicit TSegmented(ui::TComponent* AOwner);

  const std::vector<std::string>& Items() const { return items_; }
  int32_t ItemIndex() const { return itemIndex_; }
  int32_t HoverIndex() const { return hoverIndex_; }
  ui::TColor BackColor = palette::kBackground;
  ui::TNotifyEvent OnChange;

  void SetItems(const std::vector<std::string>& Texts);
  void SetItemIndex(int32_t Index);
  int32_t IndexAt(int X) const;
  ui::TRect ItemRect(int Index) const;  // the segment's text box, in control coordinates

  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  // The arrows move the choice to the neighbouring segment on the screen (the items keep
  // their order in every language), Home and End to the first and the last.
  bool KeyDown(ui::TKey Key, ui::TShiftState Shift) override;
  void Describe(ui::TAccessibleInfo& Info) const override;
  int AccessibleItemCount() const override { return static_cast<int>(items_.size()); }
  ui::TAccessibleInfo DescribeItem(int Index) const override;
  int FocusedItem() const override;
  bool DoItemDefaultAction(int Index) override;
  void Paint() override;

 private:
  // The user's choice: selects Index and raises OnChange, as a press on it does.
  void Choose(int32_t Index);
  void SelectionMoved();
  std::vector<std::string> items_;
  int32_t itemIndex_ = 0;
  int32_t hoverIndex_ = -1;
};

// A label that is a link: the hand pointer, a click (or Space and Enter) raises OnClick,
// and assistive technology hears a link to Url.
class TLinkLabel : public ui::TLabel {
 public:
  explicit TLinkLabel(ui::TComponent* AOwner);

  std::string Url;
  ui::TColor BackColor = palette::kBackground;

  bool KeyDown(ui::TKey Key, ui::TShiftState Shift) override;
  void Describe(ui::TAccessibleInfo& Info) const override;
  bool DoDefaultAction() override;
  void Paint() override;
};
