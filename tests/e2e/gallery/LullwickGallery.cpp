// LullwickGallery.exe: the four custom controls side by side in their rest, hover, pressed
// and disabled looks (and mirrored), on the real Win32 toolkit, for a screenshot under Wine.
// The looks are put in place by calling each control's input handlers directly, so the
// picture does not depend on where the pointer is.
#include <string>
#include <vector>

#include "draw/uWidgets.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/Program.h"

using namespace ui;

namespace {

constexpr int kColumn = 200, kLeft = 20, kTop = 40;
const char* const kStates[] = {"rest", "hover", "pressed", "disabled"};

template <class T>
T* Put(TForm* form, int column, int top, int width, int height) {
  auto* c = new T(form);  // owned by the form
  c->SetParent(form);
  c->SetBounds(kLeft + column * kColumn, top, width, height);
  return c;
}

void Heading(TForm* form, int left, int top, const std::string& text) {
  auto* l = new TLabel(form);
  l->SetParent(form);
  l->SetBounds(left, top, kColumn - 10, 20);
  l->ParentFont = false;
  l->Font = form->Font;
  l->Font.Color = palette::kTextMuted;
  l->SetCaption(text);
}

void Build(TForm* form) {
  for (int s = 0; s < 4; ++s) Heading(form, kLeft + s * kColumn, 12, kStates[s]);
  int y = kTop;
  for (int s = 0; s < 4; ++s) {
    auto* st = Put<TStepper>(form, s, y, 160, 38);
    st->MaxValue = 180;
    st->SetValue(40);
    st->SetSuffix("min");
    if (s == 1) st->MouseMove(0, 150, 19);
    if (s == 2) {
      st->MouseMove(0, 150, 19);
      st->MouseDown(mbLeft, 0, 150, 19);
      st->RepeatTimer()->SetEnabled(false);  // one step, then held still for the picture
    }
    if (s == 3) st->SetEnabled(false);
  }
  y += 50;
  for (int s = 0; s < 4; ++s) {
    auto* tg = Put<TToggle>(form, s, y, 190, 30);
    tg->SetCaption(s == 2 ? "On" : "Off");
    if (s == 1) tg->MouseEnter();
    if (s == 2) tg->SetChecked(true);
    if (s == 3) tg->SetEnabled(false);
  }
  y += 44;
  for (TFlatButtonStyle style : {fbAccent, fbOutline, fbQuiet}) {
    for (int s = 0; s < 4; ++s) {
      auto* b = Put<TFlatButton>(form, s, y, 116, 40);
      b->Style = style;
      b->SetCaption(style == fbAccent ? "Break now" : style == fbOutline ? "Restart" : "Quit");
      if (s >= 1 && s <= 2) b->MouseEnter();
      if (s == 2) b->MouseDown(mbLeft, 0, 10, 10);
      if (s == 3) b->SetEnabled(false);
    }
    y += 52;
  }
  for (int s = 0; s < 4; ++s) {
    auto* sg = Put<TSegmented>(form, s, y, 190, 36);
    sg->SetItems({"English", "Shqip", "\u0627\u0644\u0639\u0631\u0628\u064A\u0629"});
    if (s == 1) sg->MouseMove(0, 170, 18);
    if (s == 2) sg->SetItemIndex(2);
    if (s == 3) sg->SetEnabled(false);
  }
  y += 52;
  // Mirrored: the unit before the number, the switch at the left with the caption right-aligned.
  Heading(form, kLeft, y, "right to left");
  y += 24;
  auto* st = Put<TStepper>(form, 0, y, 160, 38);
  st->RightToLeft = true;
  st->SetValue(40);
  st->SetSuffix("\u062F\u0642\u064A\u0642\u0629");
  auto* tg = Put<TToggle>(form, 1, y + 4, 390, 30);
  tg->RightToLeft = true;
  tg->SetCaption("\u0627\u0644\u0633\u0645\u0627\u062D \u0628\u0627\u0644\u062A\u062E\u0637\u064A");
  auto* b = Put<TFlatButton>(form, 3, y, 116, 40);
  b->RightToLeft = true;
  b->SetCaption("\u0625\u0646\u0647\u0627\u0621");
}

}  // namespace

int ProgramMain() {
  Application->SetTitle("Lullwick Gallery");
  auto* form = new TForm(Application);
  Application->CreateForm(form);
  form->SetCaption("Lullwick Gallery");
  form->SetBorderStyle(bsSingle);
  form->SetColor(palette::kBackground);
  form->Font.Size = 10;
  form->SetDoubleBuffered(true);
  form->SetBounds(40, 40, 840, 480);
  form->SetClientSize(820, 460);
  Build(form);
  Application->Run();
  return 0;
}
