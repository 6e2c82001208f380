// A control that writes every input it receives into a shared log, for the input tests.
#pragma once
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
  void MouseDown(ui::TMouseButton b, ui::TShiftState, int x, int y) override {
    log_.push_back(Name + ".down" + Btn(b) + At(x, y));
  }
  void MouseMove(ui::TShiftState, int x, int y) override { log_.push_back(Name + ".move" + At(x, y)); }
  void MouseUp(ui::TMouseButton b, ui::TShiftState, int x, int y) override {
    log_.push_back(Name + ".up" + Btn(b) + At(x, y));
  }
  void MouseEnter() override { log_.push_back(Name + ".enter"); }
  void MouseLeave() override { log_.push_back(Name + ".leave"); }
  void Click() override { log_.push_back(Name + ".click"); }
  bool DoMouseWheel(ui::TShiftState, int delta, ui::TPoint p) override {
    log_.push_back(Name + ".wheel" + std::to_string(delta) + At(p.X, p.Y));
    return true;
  }

 private:
  static std::string Btn(ui::TMouseButton b) { return b == ui::mbLeft ? "L" : b == ui::mbRight ? "R" : "M"; }
  static std::string At(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }
  std::vector<std::string>& log_;
};
