// A dark form on the in-memory toolkit for the custom controls' tests: 10 pt font (13
// pixels at 96 dpi, so a text is 6.5 pixels a character, rounded down), shown, with
// helpers to place a control, drive it in its own coordinates and count repaint requests.
#pragma once
#include <gtest/gtest.h>

#include "draw/uWidgets.h"
#include "ui/Forms.h"
#include "ui/headless/Headless.h"

namespace widgettest {

constexpr ui::TColor kNavy = ui::HexColor(0x0F172A);

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new ui::TForm(ui::Application);
    ui::Application->CreateForm(form);
    form->SetColor(kNavy);
    form->SetClientSize(640, 200);
    form->Font.Size = 10;
    form->Show();
  }

  template <class T>
  T* Place(int left, int top, int width, int height) {
    auto* c = new T(form);  // owned by the form
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
  }

  // A point given in the control's own coordinates, as the form sees it.
  static ui::TPoint On(const ui::TControl* c, int x, int y) { return {c->Left() + x, c->Top() + y}; }

  void Down(const ui::TControl* c, int x, int y, ui::TMouseButton b = ui::mbLeft) {
    session.MouseDown(*form, On(c, x, y), b);
  }
  void Up(const ui::TControl* c, int x, int y, ui::TMouseButton b = ui::mbLeft) {
    session.MouseUp(*form, On(c, x, y), b);
  }
  void Move(const ui::TControl* c, int x, int y) { session.MouseMove(*form, On(c, x, y)); }
  void MoveAway() { session.MouseMove(*form, {639, 199}); }

  void ForgetRepaints() { session.ClearInvalidations(*form); }
  // Repaint requests since the last ForgetRepaints that cover exactly the control's box.
  int Repaints(const ui::TControl* c) {
    int n = 0;
    for (const ui::TRect& r : session.Info(*form).RectInvalidations) n += r == c->BoundsRect();
    return n;
  }

  ui::headless::Session session;
  ui::TForm* form = nullptr;  // owned by the application
};

}  // namespace widgettest
