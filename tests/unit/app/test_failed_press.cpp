// A save that fails inside a mouse press (settings folder not writable): the failure is
// reported and the press ends there, so the next click goes where it is aimed. On a desktop
// the report is a modal box, which takes the mouse and swallows the release.
#include "AppFixture.h"

namespace {

ui::TPoint Centre(const ui::TControl* c) {
  const ui::TRect r = c->BoundsRect();
  return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

TEST_F(AppTest, AFailedSaveDuringAPressLeavesNoControlHoldingTheMouse) {
  struct Case {
    const char* name;
    std::function<ui::TPoint(TMainForm&)> press;  // where the failing press lands
    std::function<bool(TMainForm&)> unchangedSince;
  };
  const Case cases[] = {
      {"the focus stepper's plus",
       [](TMainForm& f) {
         const ui::TRect r = f.FocusStepper->BoundsRect();
         return ui::TPoint{r.Right - r.Height() / 2, r.Top + r.Height() / 2};
       },
       [](TMainForm& f) {
         return f.FocusStepper->Value() == 45 && f.FocusStepper->PressedPart() == 0 &&
                !f.FocusStepper->RepeatTimer()->Enabled();
       }},
      {"the language selector's second item",
       [](TMainForm& f) {
         const ui::TRect r = f.LanguageSelector->BoundsRect();
         return ui::TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
       },
       [](TMainForm& f) {
         return f.LanguageSelector->ItemIndex() == 1 && CurrentLanguage == lgAlbanian;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    const size_t before = session.Errors().size();
    session.SetFileWritesFail(true);
    const ui::TPoint p = c.press(*form);
    session.MouseMove(*form, p);
    session.MouseDown(*form, p);
    session.LoseCapture(*form);  // the error box opens and takes the mouse
    EXPECT_EQ(session.Errors().size(), before + 1);
    EXPECT_TRUE(c.unchangedSince(*form));

    session.Click(*form, Centre(form->SoundToggle));
    EXPECT_FALSE(form->SoundToggle->Checked());  // the click reached the switch
    EXPECT_TRUE(c.unchangedSince(*form));            // and nothing else
    EXPECT_EQ(session.Errors().size(), before + 2);  // the switch's own save failed too

    Seconds(1);  // no repeat is left running either
    EXPECT_TRUE(c.unchangedSince(*form));
    EXPECT_EQ(session.Errors().size(), before + 2);
    delete form;
    form = nullptr;
    CurrentLanguage = lgEnglish;
    session.SetFileWritesFail(false);
  }
}

}  // namespace
