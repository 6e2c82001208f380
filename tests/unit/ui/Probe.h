// A control that writes every input it receives into a shared log, for the input tests;
// it can be told to fail (throw) on one kind of input after logging it.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Forms.h"

class TProbe : public ui::TGraphicControl {
 public:
  TProbe(ui::TForm* form, std::string name, ui::TRect box, std::vector<std::string>& log)
      : TGraphicControl(form), log_(log) {
    Name = std::move(name);
    SetParent(form);
    SetBounds(box.Left, box.Top, box.Width(), box.Height());
  }
  std::string FailOn;  // "down", "move", "up", ...: that input throws once logged

  void MouseDown(ui::TMouseButton b, ui::TShiftState, int x, int y) override {
    Note("down", Btn(b) + At(x, y));
  }
  void MouseMove(ui::TShiftState, int x, int y) override { Note("move", At(x, y)); }
  void MouseUp(ui::TMouseButton b, ui::TShiftState, int x, int y) override {
    Note("up", Btn(b) + At(x, y));
  }
  void MouseCaptureLost() override { Note("lost", ""); }
  void MouseEnter() override { log_.push_back(Name + ".enter"); }
  void MouseLeave() override { log_.push_back(Name + ".leave"); }
  void Click() override { log_.push_back(Name + ".click"); }
  bool DoMouseWheel(ui::TShiftState, int delta, ui::TPoint p) override {
    log_.push_back(Name + ".wheel" + std::to_string(delta) + At(p.X, p.Y));
    return true;
  }

 private:
  void Note(const std::string& what, const std::string& detail) {
    log_.push_back(Name + "." + what + detail);
    if (what == FailOn) throw std::runtime_error(Name + " failed on " + what);
  }
  static std::string Btn(ui::TMouseButton b) { return b == ui::mbLeft ? "L" : b == ui::mbRight ? "R" : "M"; }
  static std::string At(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }
  std::vector<std::string>& log_;
};
