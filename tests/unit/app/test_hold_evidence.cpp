// What holds a due break, as plain functions: each source alone, sources that disagree, a
// source that failed, the capability store's stale records, the lines that name the
// program, and the long hold's balloon.
#include <gtest/gtest.h>

#include "app/uWorkday.h"

namespace {

using ui::TActivity;
using ui::TCaptureRecord;

const TActivity kNothing{};
TActivity On(const char* program = "") { return {true, program, false}; }
const TActivity kFailed{false, "", true};
// A source that failed but left a stale answer behind must not hold.
const TActivity kFailedButActive{true, "Ghost", true};

TContextReading With(void (*set)(TContextReading&)) {
  TContextReading r;
  set(r);
  return r;
}

TEST(HoldEvidence, EachSourceAloneAndTheMostTellingFirst) {
  struct Case { const char* what; TContextReading r; THold want; };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"a recording stream", With([](TContextReading& r) { r.Microphone = On("Firefox"); }),
       {hrMicrophone, "Firefox"}},
      {"a recording stream, no name", With([](TContextReading& r) { r.Microphone = On(); }),
       {hrMicrophone, ""}},
      {"a camera open", With([](TContextReading& r) { r.Camera = On("cheese"); }), {hrCamera, "cheese"}},
      {"a store record of the microphone", With([](TContextReading& r) {
         r.Store = {{"microphone", "C:#Program Files#Zoom#bin#Zoom.exe", 100}};
       }), {hrMicrophone, "Zoom"}},
      {"a store record of the camera", With([](TContextReading& r) {
         r.Store = {{"webcam", "Microsoft.WindowsCamera_8wekyb3d8bbwe", 100}};
       }), {hrCamera, "WindowsCamera"}},
      {"do not disturb", With([](TContextReading& r) { r.DoNotDisturb = On(); }), {hrDoNotDisturb, ""}},
      {"quiet time", With([](TContextReading& r) { r.Notification = ui::nsQuietTime; }), {hrDoNotDisturb, ""}},
      {"an idle inhibitor", With([](TContextReading& r) { r.IdleInhibit = On("Totem"); }), {hrKeptAwake, "Totem"}},
      {"the screen locked", With([](TContextReading& r) { r.Notification = ui::nsOther; }), {}},
      // Two sources disagreeing: the one that says something is going on wins, and the
      // more telling of two that do.
      {"microphone over full screen", With([](TContextReading& r) {
         r.Microphone = On("Firefox");
         r.ForegroundFullScreen = true;
       }), {hrMicrophone, "Firefox"}},
      {"the audio stack over the store", With([](TContextReading& r) {
         r.Microphone = On("Teams");
         r.Store = {{"microphone", "C:#Apps#Zoom.exe", 100}};
       }), {hrMicrophone, "Teams"}},
      {"the store while the audio stack sees nothing", With([](TContextReading& r) {
         r.Store = {{"microphone", "C:#Apps#Zoom.exe", 100}};
       }), {hrMicrophone, "Zoom"}},
      {"camera over presenting", With([](TContextReading& r) {
         r.Camera = On();
         r.Notification = ui::nsPresentation;
       }), {hrCamera, ""}},
      {"presenting over do not disturb", With([](TContextReading& r) {
         r.Notification = ui::nsPresentation;
         r.DoNotDisturb = On();
       }), {hrPresenting, ""}},
      {"do not disturb over an idle inhibitor", With([](TContextReading& r) {
         r.DoNotDisturb = On();
         r.IdleInhibit = On("mpv");
       }), {hrDoNotDisturb, ""}},
      {"an idle inhibitor over full screen", With([](TContextReading& r) {
         r.IdleInhibit = On("mpv");
         r.ForegroundFullScreen = true;
       }), {hrKeptAwake, "mpv"}},
      // A source that failed is nothing going on, whatever it left behind.
      {"every source failed", With([](TContextReading& r) {
         r.Microphone = r.Camera = r.DoNotDisturb = r.IdleInhibit = kFailedButActive;
       }), {}},
      {"one failed, another sees a call", With([](TContextReading& r) {
         r.Microphone = kFailed;
         r.Camera = On("cheese");
       }), {hrCamera, "cheese"}},
      {"the old unnamed capture flag", With([](TContextReading& r) { r.CaptureInUse = true; }), {hrCall, ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoldOf(c.r), c.want) << c.what;
    EXPECT_EQ(HoldReasonOf(c.r), c.want.Reason) << c.what;
  }
}

TEST(HoldEvidence, ProgramNamesAsTheStoreWritesThemAndCutToALine) {
  const std::pair<const char*, const char*> store[] = {
      {"C:#Program Files#Mozilla Firefox#firefox.exe", "firefox"},
      {"C:#Users#a#AppData#Local#Microsoft#Teams#current#Teams.EXE", "Teams"},
      {"Microsoft.WindowsCamera_8wekyb3d8bbwe", "WindowsCamera"},
      {"SomeApp", "SomeApp"},
      {"C:#Tools#rec", "rec"},
  };
  for (auto [in, want] : store) EXPECT_EQ(StoreProgramName(in), want) << in;
  EXPECT_EQ(ShortProgramName("  Firefox \n"), "Firefox");
  EXPECT_EQ(ShortProgramName(std::string(16, 'a')), std::string(16, 'a'));
  EXPECT_EQ(ShortProgramName(std::string(17, 'a')), std::string(15, 'a') + "\u2026\u200e");
  EXPECT_EQ(ShortProgramName("Microsoft Teams (work or school)"), "Microsoft Teams\u2026\u200e");
  // A cut never splits a character: 17 two-byte letters keep 15 whole ones.
  std::string greek;
  for (int i = 0; i < 17; ++i) greek += "\u03b1";
  std::string kept;
  for (int i = 0; i < 15; ++i) kept += "\u03b1";
  EXPECT_EQ(ShortProgramName(greek), kept + "\u2026\u200e");
}

TEST(HoldEvidence, TheLineNamesTheProgramWhereItIsKnown) {
  CurrentLanguage = lgEnglish;
  EXPECT_EQ(HoldCardLine({hrMicrophone, "Firefox"}), "Break held: Firefox is using the microphone");
  EXPECT_EQ(HoldTrayLine({hrMicrophone, "Firefox"}), "Break held: Firefox is using the microphone");
  EXPECT_EQ(HoldCardLine({hrMicrophone, ""}), "Break held: the microphone is in use");
  EXPECT_EQ(HoldCardLine({hrCamera, "cheese"}), "Break held: cheese is using the camera");
  EXPECT_EQ(HoldCardLine({hrDoNotDisturb, ""}), "Break held: do not disturb is on");
  EXPECT_EQ(HoldCardLine({hrKeptAwake, "Totem"}), "Break held: Totem keeps the screen awake");
  EXPECT_EQ(HoldCardLine({hrKeptAwake, ""}), "Break held: a program keeps the screen awake");
  // The older reasons keep their texts.
  EXPECT_EQ(HoldCardLine({hrFullScreen, ""}), Tr(sHeldFullScreen));
  EXPECT_EQ(HoldTrayLine({hrFullScreen, ""}), Tr(sTrayHeldFullScreen));
  EXPECT_EQ(HoldTrayLine({hrCall, ""}), Tr(sTrayHeldCall));
  // A program name is put in as it stands, also one with a percent sign.
  EXPECT_EQ(HoldCardLine({hrMicrophone, "100%s"}), "Break held: 100%s is using the microphone");
  CurrentLanguage = lgAlbanian;
  EXPECT_EQ(HoldCardLine({hrMicrophone, "Firefox"}), "Pushimi në pritje: Firefox po përdor mikrofonin");
  CurrentLanguage = lgArabic;
  EXPECT_EQ(HoldCardLine({hrMicrophone, "Firefox"}), "الاستراحة معلّقة: Firefox يستخدم الميكروفون");
  CurrentLanguage = lgEnglish;
}

TEST(HoldEvidence, AStoreRecordWithNoCaptureSessionBehindItGoesStaleAfterTenMinutes) {
  const TCaptureRecord mic{"microphone", "C:#Apps#call.exe", 1000};
  const TCaptureRecord cam{"webcam", "C:#Apps#call.exe", 1000};
  const std::vector<TCaptureRecord> uses{mic, cam};
  struct Step { uint64_t at; TActivity audio; std::vector<TCaptureRecord> want; };
  // Time in ms from the first reading. The camera has no second witness: it always counts.
  const Step steps[] = {
      {0, kNothing, {mic, cam}},                      // the clock starts
      {kStaleStoreMs - 1, kNothing, {mic, cam}},
      {kStaleStoreMs, kNothing, {cam}},               // stale
      {kStaleStoreMs + 60000, kNothing, {cam}},
      {kStaleStoreMs + 61000, On("call"), {mic, cam}},  // a session again: trusted, clock reset
      {kStaleStoreMs + 62000, kNothing, {mic, cam}},
      {2 * kStaleStoreMs + 61999, kNothing, {mic, cam}},
      {2 * kStaleStoreMs + 62000, kNothing, {cam}},
      // The audio stack cannot be read: nothing says the record is wrong.
      {2 * kStaleStoreMs + 63000, kFailed, {mic, cam}},
  };
  TStoreTrust trust;
  const uint64_t t0 = 5000000;
  for (const Step& s : steps) {
    trust = UpdateStoreTrust(trust, uses, s.audio, t0 + s.at);
    EXPECT_EQ(TrustedStoreUses(trust, uses, t0 + s.at), s.want) << s.at;
  }
  // A new use (a new start stamp) is a new record with its own ten minutes.
  trust = UpdateStoreTrust(trust, uses, kNothing, t0);
  trust = UpdateStoreTrust(trust, uses, kNothing, t0 + kStaleStoreMs);
  ASSERT_EQ(TrustedStoreUses(trust, uses, t0 + kStaleStoreMs).size(), 1u);
  const std::vector<TCaptureRecord> again{{"microphone", "C:#Apps#call.exe", 9000}};
  trust = UpdateStoreTrust(trust, again, kNothing, t0 + kStaleStoreMs + 1);
  EXPECT_EQ(TrustedStoreUses(trust, again, t0 + kStaleStoreMs + 1), again);
  // A record that has ended is forgotten.
  trust = UpdateStoreTrust(trust, {}, kNothing, t0 + kStaleStoreMs + 2);
  EXPECT_TRUE(trust.Unbacked.empty());
}

TEST(HoldEvidence, ALongHoldIsToldOnceAfterTwoHours) {
  EXPECT_FALSE(LongHoldDue(1000, 1000 + kLongHoldMs - 1, false));
  EXPECT_TRUE(LongHoldDue(1000, 1000 + kLongHoldMs, false));
  EXPECT_FALSE(LongHoldDue(1000, 1000 + kLongHoldMs, true));
  EXPECT_FALSE(LongHoldDue(5000, 1000, false));  // never from a clock before the hold
  CurrentLanguage = lgEnglish;
  EXPECT_EQ(LongHoldText({hrDoNotDisturb, ""}),
            "Break held: do not disturb is on. To let breaks come again, switch off "
            "\u201cHold breaks during calls and full-screen apps\u201d in the tray menu.");
}

}  // namespace
