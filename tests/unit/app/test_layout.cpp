// The settings window's geometry at several pixel densities and in both directions, its
// texts per language, and the byline link.
#include "AppFixture.h"

namespace {

// The design grid at 96 dpi, left to right.
std::vector<std::pair<const char*, ui::TRect>> Design() {
  return {{"ScheduleHeading", ui::Bounds(24, 162, 372, 20)},
          {"FocusLabel", ui::Bounds(24, 186, 200, 38)},
          {"FocusStepper", ui::Bounds(236, 186, 160, 38)},
          {"BreakLabel", ui::Bounds(24, 230, 200, 38)},
          {"BreakStepper", ui::Bounds(236, 230, 160, 38)},
          {"HeadsUpLabel", ui::Bounds(24, 274, 200, 38)},
          {"HeadsUpStepper", ui::Bounds(236, 274, 160, 38)},
          {"Divider", ui::Bounds(24, 324, 372, 1)},
          {"OptionsHeading", ui::Bounds(24, 334, 372, 20)},
          {"AllowSkipToggle", ui::Bounds(24, 358, 372, 30)},
          {"SoundToggle", ui::Bounds(24, 390, 372, 30)},
          {"AutostartToggle", ui::Bounds(24, 422, 372, 30)},
          {"MinToTrayToggle", ui::Bounds(24, 454, 372, 30)},
          {"LanguageLabel", ui::Bounds(24, 494, 140, 36)},
          {"LanguageSelector", ui::Bounds(166, 494, 230, 36)},
          {"PauseButton", ui::Bounds(24, 548, 116, 40)},
          {"BreakNowButton", ui::Bounds(152, 548, 116, 40)},
          {"RestartButton", ui::Bounds(280, 548, 116, 40)},
          {"QuitButton", ui::Bounds(24, 598, 372, 32)},
          {"BylineLabel", ui::Bounds(24, 636, 372, 22)}};
}

// Pairs a name from Design() with the form's control. Names are compared as text, and the pointers
// are read from the form on each call, so the form has to exist first. An unknown name gives null,
// which stops the grid test; a control added to Design() therefore needs an entry here too.
ui::TControl* ControlNamed(TMainForm& f, const std::string& n) {
  const std::vector<std::pair<const char*, ui::TControl*>> all = {
      {"ScheduleHeading", f.ScheduleHeading}, {"FocusLabel", f.FocusLabel},
      {"FocusStepper", f.FocusStepper},       {"BreakLabel", f.BreakLabel},
      {"BreakStepper", f.BreakStepper},       {"HeadsUpLabel", f.HeadsUpLabel},
      {"HeadsUpStepper", f.HeadsUpStepper},   {"Divider", f.Divider},
      {"OptionsHeading", f.OptionsHeading},   {"AllowSkipToggle", f.AllowSkipToggle},
      {"SoundToggle", f.SoundToggle},         {"AutostartToggle", f.AutostartToggle},
      {"MinToTrayToggle", f.MinToTrayToggle}, {"LanguageLabel", f.LanguageLabel},
      {"LanguageSelector", f.LanguageSelector}, {"PauseButton", f.PauseButton},
      {"BreakNowButton", f.BreakNowButton},   {"RestartButton", f.RestartButton},
      {"QuitButton", f.QuitButton},           {"BylineLabel", f.BylineLabel}};
  for (const auto& [name, c] : all)
    if (n == name) return c;
  return nullptr;
}

// A design length at 144 dpi: times 1.5, halves away from zero (integer arithmetic).
int At144(int v) { return (v * 3 + 1) / 2; }

struct Density {
  int ppi;
  bool arabic;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Density. Without it a failing case would be printed as raw bytes.
void PrintTo(const Density& c, std::ostream* os) { *os << c.ppi << (c.arabic ? " dpi, Arabic" : " dpi"); }
class Layout : public AppTest, public ::testing::WithParamInterface<Density> {};

TEST_P(Layout, EveryControlOnTheGrid) {
  const Density d = GetParam();
  // Density and language are set before Start(), so the window is laid out with them from the
  // beginning and no later change is involved.
  session.SetPixelsPerInch(d.ppi);
  if (d.arabic) WriteCfg("[Window]\r\nLanguage=ar\r\n");
  Start();
  // The last branch of these choices stands for 120 dpi: 420 x 1.25 = 525 and 668 x 1.25 = 835,
  // while the card's 187.5 rounds up to 188. A further density would fall into it, and would also
  // be compared with the unscaled design below, so it needs its own branch in both places.
  const int cw = d.ppi == 96 ? 420 : d.ppi == 144 ? 630 : 525;
  EXPECT_EQ(form->ClientWidth(), cw);
  EXPECT_EQ(form->ClientHeight(), d.ppi == 96 ? 668 : d.ppi == 144 ? 1002 : 835);
  EXPECT_EQ(form->StatusCard->BoundsRect(), ui::Bounds(0, 0, cw, d.ppi == 96 ? 150 : d.ppi == 144 ? 225 : 188));
  for (const auto& [name, r] : Design()) {
    SCOPED_TRACE(name);
    ui::TControl* c = ControlNamed(*form, name);
    ASSERT_NE(c, nullptr);
    ui::TRect want = r;
    if (d.ppi == 144)
      want = ui::Bounds(At144(r.Left), At144(r.Top), At144(r.Width()), At144(r.Height()));
    // Adding half the divisor before the integer division rounds to the nearest pixel, halves up:
    // 38 gives (9120 + 96) / 192 = 48.
    if (d.ppi == 120) {
      // Spot values: 38 -> 48 (47.5 up), 1 -> 1 (1.25 down); others through the same rule.
      auto s = [](int v) { return int((v * 120 * 2 + 96) / (96 * 2)); };
      // Position and size are rounded separately, so a far edge can land one pixel away from its
      // own rounded value: the focus label ends at 233 + 48 = 281, though its design edge 224
      // would scale to 280.
      want = ui::Bounds(s(r.Left), s(r.Top), s(r.Width()), s(r.Height()));
    }
    // Mirroring comes after scaling, because cw is already in scaled pixels. At 96 dpi the focus
    // label's right edge 224 turns into the left edge 420 - 224 = 196; top and size stay.
    if (d.arabic) want = ui::Bounds(cw - want.Right, want.Top, want.Width(), want.Height());
    EXPECT_EQ(c->BoundsRect(), want);
  }
  // These two numbers do not pass through the rounding lambda, so they still hold the form to 48
  // and 1 if that lambda is changed.
  if (d.ppi == 120) {
    EXPECT_EQ(form->FocusStepper->Height(), 48);
    EXPECT_EQ(form->Divider->Height(), 1);
  }
  // It fits a 1080-pixel monitor as it is: not scaled down, fonts in points as ever.
  EXPECT_EQ(form->ScalePixelsPerInch(), d.ppi);
  EXPECT_EQ(form->Font.Height, 0);
  EXPECT_EQ(form->FocusLabel->Font.Height, 0);
  // Labels read and align with the language; the byline is centred in both.
  for (ui::TLabel* l : {form->ScheduleHeading, form->FocusLabel, form->LanguageLabel}) {
    EXPECT_EQ(l->Alignment, d.arabic ? ui::taRightJustify : ui::taLeftJustify);
    EXPECT_EQ(l->BiDiMode, d.arabic ? ui::bdRightToLeftReadingOnly : ui::bdLeftToRight);
  }
  EXPECT_EQ(form->BylineLabel->Alignment, ui::taCenter);
  EXPECT_EQ(form->BylineLabel->BiDiMode, d.arabic ? ui::bdRightToLeftReadingOnly : ui::bdLeftToRight);
  EXPECT_EQ(form->FocusStepper->RightToLeft, d.arabic);
  EXPECT_EQ(form->SoundToggle->RightToLeft, d.arabic);
  EXPECT_EQ(form->QuitButton->RightToLeft, d.arabic);
}

// The suffix becomes part of the test name, as in 120_rtl. GoogleTest wants these names unique and
// made of letters, digits and underscores, so a density and direction may be listed together once.
INSTANTIATE_TEST_SUITE_P(App, Layout,
                         ::testing::Values(Density{96, false}, Density{96, true},
                                           Density{120, false}, Density{120, true},
                                           Density{144, false}, Density{144, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.ppi) +
                                  (info.param.arabic ? "_rtl" : "_ltr");
                         });

// The result is the highest density, up to the monitor's own, at which the scaled client size plus
// the frame stays within the work area. An exact fit counts: on the laptop 668 x 99 / 96 rounds to
// 689, and 689 + 39 is just 728.
TEST(LayoutFit, TheLargestDensityThatFitsTheWorkArea) {
  const ui::TSize design{420, 668}, noFrame{0, 0}, frame{16, 39};
  // The work area is given by its edges, unlike the Bounds() rows of the design, which take width
  // and height. The last case depends on this: its height is 1080 + 200 = 1280, enough for 668 x
  // 1.75 = 1169, which the bottom edge alone would not be.
  struct Case { int ppi; ui::TSize frame; ui::TRect work; int want; };
  const std::vector<Case> cases = {
      {96, noFrame, {0, 0, 1920, 1040}, 96},
      {144, noFrame, {0, 0, 1920, 1040}, 144},   // 1002 rows fit
      {168, noFrame, {0, 0, 1920, 1040}, 149},   // 175 %: 1037 rows at 149, 1044 at 150
      {168, frame, {0, 0, 1920, 1010}, 139},     // with a title bar: 967 + 39 of 1010
      {144, frame, {0, 0, 1366, 728}, 99},       // a small laptop: 689 + 39 of 728
      {192, noFrame, {0, 0, 700, 2000}, 160},    // too wide: 700 columns exactly
      {120, noFrame, {0, 0, 800, 600}, 96},      // nothing fits: never below 100 %
      {72, noFrame, {0, 0, 300, 300}, 72},       // a screen under 96 dpi keeps its own
      {168, noFrame, {1920, -200, 3840, 1080}, 168},  // any position, only the size counts
  };
  // A mismatch does not end the loop, so the message carries the density and the work area to tell
  // which case it was.
  for (const Case& c : cases)
    EXPECT_EQ(FittingPixelsPerInch(c.ppi, design, c.frame, c.work), c.want)
        << c.ppi << " dpi in " << c.work.Width() << " x " << c.work.Height();
}

TEST_F(AppTest, AWindowTallerThanItsMonitorIsScaledDownToFit) {
  // 175 % on 1080 rows; a larger second monitor does not count: the window opens on the
  // primary one.
  ui::TMonitor big{{-2560, 0, 0, 1600}, {-2560, 0, 0, 1560}, false, 168};
  ui::TMonitor home{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, 168};
  // The larger monitor comes first in the list, and its 1560 free rows would hold the unscaled
  // 1169. Picking a monitor by list order or by size would therefore leave the window at 168.
  session.SetMonitors({big, home});
  session.SetPixelsPerInch(168);
  Start();
  // This is the value for a window without a frame. A title bar of 39 rows would bring it down to
  // 143, where 995 + 39 = 1034 still fits into 1040.
  EXPECT_EQ(form->ScalePixelsPerInch(), 149);
  EXPECT_EQ(form->ClientWidth(), 652);  // 420 x 149 / 96 = 651.9
  EXPECT_EQ(form->ClientHeight(), 1037);
  EXPECT_LE(Info().Bounds.Bottom, 1040);
  EXPECT_GE(Info().Bounds.Top, 0);
  // The design rectangle (24, 598, 372, 32) times 149 / 96 is 37.25, 928.15, 577.4 and 49.7, each
  // rounded to the nearest pixel.
  EXPECT_EQ(form->QuitButton->BoundsRect(), ui::Bounds(37, 928, 577, 50));
  EXPECT_LE(form->BylineLabel->BoundsRect().Bottom, form->ClientHeight());
  // The texts shrink with the layout: 10 pt at 149 dpi is 21 pixels, not 23.
  EXPECT_EQ(form->FocusLabel->Font.Size, 10);
  EXPECT_EQ(ui::PixelHeight(form->FocusLabel->Font), 21);
  // Points times density over 72: 8 x 149 / 72 = 16.6, so 17 pixels.
  EXPECT_EQ(ui::PixelHeight(form->ScheduleHeading->Font), 17);
  EXPECT_EQ(ui::PixelHeight(form->Font), 21);
  EXPECT_EQ(form->StatusCard->Height(), 233);
}

TEST_F(AppTest, ArabicPositionsNamedInTheDesign) {
  WriteCfg("[Window]\r\nLanguage=ar\r\n");
  Start();
  // Worked out by hand as 420 minus the design's right edge: 420 - 396 = 24 for the stepper, 420 -
  // 164 = 256 for the language label. They do not share the mirroring formula of the grid test.
  EXPECT_EQ(form->FocusStepper->Left(), 24);
  EXPECT_EQ(form->FocusLabel->Left(), 196);
  EXPECT_EQ(form->LanguageSelector->Left(), 24);
  EXPECT_EQ(form->LanguageLabel->Left(), 256);
  EXPECT_EQ(form->PauseButton->Left(), 280);
  EXPECT_EQ(form->RestartButton->Left(), 24);
}

TEST_F(AppTest, WindowPropertiesAndFonts) {
  Start();
  EXPECT_EQ(form->BorderStyle(), ui::bsSingle);
  EXPECT_EQ(form->BorderIcons(), ui::TBorderIcons(ui::biSystemMenu | ui::biMinimize));
  EXPECT_EQ(form->Position(), ui::poScreenCenter);
  EXPECT_EQ(form->Color(), ui::HexColor(0x0F172A));
  EXPECT_EQ(form->Font.Size, 10);
  EXPECT_EQ(form->Font.Color, ui::HexColor(0xE2E8F0));
  struct L { ui::TLabel* l; ui::TColor c; int pt; bool bold; };
  for (const L& x : {L{form->ScheduleHeading, ui::HexColor(0x64748B), 8, true},
                     L{form->FocusLabel, ui::HexColor(0xE2E8F0), 10, false},
                     L{form->LanguageLabel, ui::HexColor(0xE2E8F0), 10, false},
                     L{form->BylineLabel, ui::HexColor(0x64748B), 9, false}}) {
    // The focus and language labels have the form's own size and colour, so comparing fonts cannot
    // tell whether they are inherited; this check does.
    EXPECT_FALSE(x.l->ParentFont);
    EXPECT_EQ(x.l->Font.Size, x.pt);
    EXPECT_EQ(x.l->Font.Color, x.c);
    EXPECT_EQ(x.l->Font.Style, x.bold ? ui::fsBold : 0);
    EXPECT_EQ(x.l->Layout, ui::tlCenter);
  }
  EXPECT_EQ(form->BreakNowButton->Style, fbAccent);
  EXPECT_EQ(form->PauseButton->Style, fbOutline);
  EXPECT_EQ(form->QuitButton->Style, fbQuiet);
  EXPECT_EQ(form->FocusStepper->MaxValue, 480);
  EXPECT_EQ(form->HeadsUpStepper->Step, 15);
  EXPECT_EQ(form->LanguageSelector->Items(),
            (std::vector<std::string>{"English", "Shqip", "العربية"}));
}

TEST_F(AppTest, LanguageSwitchRetextsAndMirrorsWithoutTouchingValues) {
  // 25 differs from the default of 40 minutes, so a switch that reset the steppers would be
  // noticed.
  WriteCfg("[Timer]\r\nWorkMinutes=25\r\nAllowSkip=1\r\n");
  Start();
  int changes = 0;
  auto handler = form->LanguageSelector->OnChange;
  // The form's own handler is kept and called from the wrapper, so the real language switch still
  // runs while its calls are counted.
  form->LanguageSelector->OnChange = [&](ui::TObject* s) { ++changes; handler(s); };
  // Arabic comes first and English last, so the checks after the loop see a window that was
  // mirrored and then turned back.
  for (int lang : {2, 1, 0}) {
    form->LanguageSelector->SetItemIndex(lang);
    // Setting the index from code does not raise OnChange, so the test raises it as a user's
    // choice would. One call per pass makes the three counted below.
    form->LanguageSelector->OnChange(form->LanguageSelector);
    EXPECT_EQ(CurrentLanguage, lang);
    EXPECT_EQ(form->FocusLabel->Caption(), Tr(sFocusTime));
    EXPECT_EQ(form->QuitButton->Caption(), Tr(sQuitApp));
    EXPECT_EQ(form->SoundToggle->Caption(), Tr(sSound));
    EXPECT_EQ(form->Caption(), Tr(sAppTitle));
    EXPECT_EQ(ui::Application->Title(), Tr(sAppTitle));
    EXPECT_EQ(form->LanguageSelector->ItemIndex(), lang);
    EXPECT_EQ(form->FocusStepper->Value(), 25);
    EXPECT_TRUE(form->AllowSkipToggle->Checked());
    EXPECT_EQ(form->FocusLabel->Left(), lang == 2 ? 196 : 24);
    // The choice is in the settings file as soon as the handler returns, without waiting for Quit.
    EXPECT_NE(ReadCfg().find(std::string("Language=") + LanguageCodes[lang]), std::string::npos);
  }
  EXPECT_EQ(changes, 3);  // ApplyLanguage's own SetItemIndex raised none
  EXPECT_EQ(form->FocusLabel->Alignment, ui::taLeftJustify);
  EXPECT_EQ(form->FocusLabel->BiDiMode, ui::bdLeftToRight);
}

TEST_F(AppTest, BylineHoverAndClick) {
  Start();
  const ui::TRect r = form->BylineLabel->BoundsRect();
  const ui::TPoint mid{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  EXPECT_EQ(form->BylineLabel->Caption(), Tr(sByAuthor));
  session.MouseMove(*form, mid);
  EXPECT_EQ(form->BylineLabel->Font.Color, ui::HexColor(0x5EEAD4));
  EXPECT_EQ(form->BylineLabel->Font.Style, ui::fsUnderline);
  EXPECT_EQ(form->CursorAt(mid), ui::crHandPoint);
  EXPECT_EQ(form->HintAt(mid), MakerSiteUrl);
  session.Click(*form, mid);
  EXPECT_EQ(session.OpenedUrls(), std::vector<std::string>{MakerSiteUrl});
  // x = 5 lies left of the 24-pixel margin, outside the byline, so this move must undo both the
  // colour and the underline.
  session.MouseMove(*form, {5, 300});
  EXPECT_EQ(form->BylineLabel->Font.Color, ui::HexColor(0x64748B));
  EXPECT_EQ(form->BylineLabel->Font.Style, 0);
  // A browser that cannot be started shows nothing and keeps the program going.
  session.SetOpenUrlFails(true);
  session.Click(*form, mid);
  EXPECT_TRUE(session.Errors().empty());
  EXPECT_TRUE(session.Balloons().empty());
}

}  // namespace
