// The custom controls of the settings window: stepper, toggle, flat button, segmented
// selector and link. Each is windowless, paints through a fresh TAAImage cleared to its
// BackColor, and derives every inner size from its own height (nothing is scaled by the
// screen density in here). Each takes the keyboard focus, handles its own keys, draws the
// focus ring when the window shows keyboard cues, and describes itself for assistive
// technology.
#pragma once
#include <cstdint>
#include <functional>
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

  int32_t Value() const { return Value_; }
  int32_t MinValue = 0;
  int32_t MaxValue = 100;
  int32_t Step = 1;
  const std::string& Suffix() const { return Suffix_; }
  int32_t HoverPart() const { return HoverPart_; }
  int32_t PressedPart() const { return PressedPart_; }
  ui::TTimer* RepeatTimer() const { return RepeatTimer_; }
  ui::TColor BackColor = palette::kBackground;
  bool RightToLeft = false;
  ui::TNotifyEvent OnChange;
  // The number as shown, when it is not the plain decimal (a time of day); unset: decimal.
  std::function<std::string(int32_t)> FormatNumber;

  void SetValue(int32_t NewValue);
  void SetSuffix(const std::string& Text);
  // Direction steps of Step: -1 or +1 from the buttons, the wheel and the arrows, -5 or +5
  // from Page Down and Page Up.
  void StepBy(int32_t Direction);
  int32_t PartAt(int X) const;
  // The value as shown: the number and the unit ("40 min").
  std::string ValueText() const;
  std::string NumberText() const;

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
  int32_t Value_ = 0;
  std::string Suffix_;
  int32_t HoverPart_ = 0;
  int32_t PressedPart_ = 0;
  ui::TTimer* RepeatTimer_ = nullptr;  // owned by the stepper (component ownership)
};

// An on/off switch with a caption; a click flips it and the knob slides in an eased animation.
class TToggle : public ui::TGraphicControl {
 public:
  explicit TToggle(ui::TComponent* AOwner);

  bool Checked() const { return Checked_; }
  double KnobPos() const { return KnobPos_; }
  ui::TTimer* AnimTimer() const { return AnimTimer_; }
  bool Hover() const { return Hover_; }
  const std::string& Caption() const { return Caption_; }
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
  bool Checked_ = false;
  double KnobPos_ = 0.0;
  ui::TTimer* AnimTimer_ = nullptr;  // owned by the toggle
  bool Hover_ = false;
  std::string Caption_;
};

enum TFlatButtonStyle : int32_t { fbAccent = 0, fbOutline = 1, fbQuiet = 2 };

// A borderless rounded push button in one of three styles.
class TFlatButton : public ui::TGraphicControl {
 public:
  explicit TFlatButton(ui::TComponent* AOwner);

  TFlatButtonStyle Style = fbOutline;
  bool Hover() const { return Hover_; }
  bool Pressed() const { return Pressed_; }
  const std::string& Caption() const { return Caption_; }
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
  bool Hover_ = false;
  bool Pressed_ = false;
  std::string Caption_;
};

// One of a few choices side by side in a rounded pill; never mirrored.
class TSegmented : public ui::TGraphicControl {
 public:
  explicit TSegmented(ui::TComponent* AOwner);

  const std::vector<std::string>& Items() const { return Items_; }
  int32_t ItemIndex() const { return ItemIndex_; }
  int32_t HoverIndex() const { return HoverIndex_; }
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
  int AccessibleItemCount() const override { return static_cast<int>(Items_.size()); }
  ui::TAccessibleInfo DescribeItem(int Index) const override;
  int FocusedItem() const override;
  bool DoItemDefaultAction(int Index) override;
  void Paint() override;

 private:
  // The user's choice: selects Index and raises OnChange, as a press on it does.
  void Choose(int32_t Index);
  void SelectionMoved();
  std::vector<std::string> Items_;
  int32_t ItemIndex_ = 0;
  int32_t HoverIndex_ = -1;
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

// A row of day toggles, Monday first (Monday on the right when RightToLeft): any number of
// them on at once, but never none. A press flips a day; the arrows move the focused day on
// the screen and Space flips it. OnChange follows every change the user makes.
//
//   key (focused)     change
//   Left / Right      the focused day moves to its neighbour on the screen
//   Home / End        the first / the last day on the screen
//   Space, Enter      the focused day flips (the last day on stays on)
class TDayRow : public ui::TGraphicControl {
 public:
  explicit TDayRow(ui::TComponent* AOwner);

  // Seven names, Monday first.
  void SetNames(const std::vector<std::string>& Names);
  const std::vector<std::string>& Names() const { return Names_; }
  // Bit i: day i (0 Monday) is on.
  uint8_t Days() const { return Days_; }
  void SetDays(uint8_t Days);  // from code: no OnChange
  int32_t FocusDay() const { return FocusDay_; }
  ui::TColor BackColor = palette::kBackground;
  bool RightToLeft = false;
  ui::TNotifyEvent OnChange;

  // The day shown in slot (0 leftmost), and back.
  int DayAtSlot(int Slot) const;
  int DayAt(int X) const;  // -1 between the pills
  ui::TRect DayRect(int Day) const;  // in control coordinates

  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  bool KeyDown(ui::TKey Key, ui::TShiftState Shift) override;
  void Describe(ui::TAccessibleInfo& Info) const override;
  int AccessibleItemCount() const override { return 7; }
  ui::TAccessibleInfo DescribeItem(int Index) const override;
  int FocusedItem() const override;
  bool DoItemDefaultAction(int Index) override;
  void Paint() override;

 private:
  void Flip(int Day);
  void MoveFocus(int Day);
  std::vector<std::string> Names_;
  uint8_t Days_ = 0x1F;
  int32_t FocusDay_ = 0;
  int32_t HoverDay_ = -1;
};
