// The language tables and their lookups: sizes, exact texts, invisible characters, tip
// folding, code matching and the formatting of the three format texts.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "lang/uLang.h"

namespace {

// Tr, TipText and IsRightToLeft read the global CurrentLanguage, so it is put back to English
// before and after a test: one that ends in Arabic, or on a value outside the enum, cannot change
// what the next one sees.
class LangTest : public ::testing::Test {
 protected:
  void SetUp() override { CurrentLanguage = lgEnglish; }
  void TearDown() override { CurrentLanguage = lgEnglish; }
};

// Decodes UTF-8 strictly; nullopt on any malformed, overlong or surrogate sequence.
std::optional<std::vector<uint32_t>> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> cps;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes; 0xE0 >> 4 is
    // 14, so three. A stray continuation byte (0x80 to 0xBF) or anything from 0xF8 up matches
    // nothing and gets 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return std::nullopt;
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(s[i + k]);
      // A continuation byte has 10 as its top two bits and adds six bits to the value. After a
      // lead byte of 0xC3, a '(' is 0x28 with top bits 00, so decoding stops here.
      if ((c >> 6) != 2) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length and holds the smallest value that needs that many bytes. E0 80 AF
    // decodes to 0x2F, below the 0x800 of a three-byte sequence, so it is refused as overlong.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    cps.push_back(cp);
    i += len;
  }
  return cps;
}

// Direction marks, embeddings, isolates, zero-width characters, the byte-order mark, the
// no-break space and control bytes: none of them may hide in a text.
bool IsInvisible(uint32_t cp) {
  return cp < 0x20 || cp == 0x7F || cp == 0x00A0 || cp == 0x061C || cp == 0xFEFF ||
         (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

// An empty string when the text is clean, else a description of the first fault.
std::string TextFault(const char* text) {
  // Has to come first: building a std::string from a null pointer is undefined.
  if (text == nullptr) return "null text";
  std::string s = text;
  if (s.empty()) return "empty text";
  auto cps = DecodeUtf8(s);
  if (!cps) return "malformed UTF-8 in \"" + s + "\"";
  for (uint32_t cp : *cps)
    if (IsInvisible(cp)) return "invisible U+" + std::to_string(cp) + " in \"" + s + "\"";
  if (s.front() == ' ' || s.back() == ' ') {
    // Only sByAuthor's prefix ends in a blank, and it is always followed by the host.
    return "text starts or ends with a blank: \"" + s + "\"";
  }
  return "";
}

// Tests the checker itself: the table tests below pass whenever TextFault returns an empty string,
// so they prove something only if it reports faults like the ones planted here.
TEST(LangScan, CatchesAnySlippedInInvisibleCharacter) {
  const char* const planted[] = {
      "Pause\u200E", "\u200FPauz\u00EB", "\u061Cabc", "a\u202Ab", "a\u202Eb", "a\u2066b",
      "a\u2069b", "\uFEFFx", "a\u200Bb", "a\u200Db", "a\u00A0b", "a\tb", "a\nb", "a\x7F",
      "\xC3(", "\xE0\x80\xAF"};  // the last two: malformed and overlong UTF-8
  for (const char* s : planted) EXPECT_NE(TextFault(s), "") << "not caught: " << s;
  EXPECT_EQ(TextFault("\u0627\u0644\u0639\u0631\u0628\u064A\u0629"), "");
}

TEST(LangTables, EveryTextIsCleanUtf8) {
  // The table is flat, one block of kStrCount texts per language, so text id of language l sits at
  // l * kStrCount + id. The division and remainder in the message turn an index back into that
  // pair.
  for (int i = 0; i < kLanguageCount * kStrCount; ++i)
    EXPECT_EQ(TextFault(LanguageStrings[i]), "") << "string " << i % kStrCount << " of language "
                                                 << i / kStrCount;
  for (int i = 0; i < kLanguageCount * kTipCount; ++i)
    EXPECT_EQ(TextFault(LanguageTips[i]), "") << "tip " << i;
  for (int l = 0; l < kLanguageCount; ++l) {
    EXPECT_EQ(TextFault(LanguageCodes[l]), "");
    EXPECT_EQ(TextFault(LanguageNames[l]), "");
  }
  EXPECT_EQ(TextFault(MakerSiteUrl), "");
  EXPECT_EQ(TextFault(MakerSiteHost), "");
}

TEST(LangTables, Sizes) {
  EXPECT_EQ(std::size(LanguageCodes), 3u);
  EXPECT_EQ(std::size(LanguageNames), 3u);
  EXPECT_EQ(std::size(LanguageStrings), size_t(kLanguageCount * kStrCount));
  EXPECT_EQ(std::size(LanguageTips), 30u);
  // These pin the numeric values of the ids. An id indexes the string table, so one inserted or
  // removed ahead of these would shift the texts after it, and the changed number shows it here.
  EXPECT_EQ(sByAuthor, 38);
  EXPECT_EQ(sNoTray, 50);
  EXPECT_EQ(lgArabic, 2);
}

TEST(LangTables, CodesAndNames) {
  EXPECT_STREQ(LanguageCodes[lgEnglish], "en");
  EXPECT_STREQ(LanguageCodes[lgAlbanian], "sq");
  EXPECT_STREQ(LanguageCodes[lgArabic], "ar");
  EXPECT_STREQ(LanguageNames[lgEnglish], "English");
  EXPECT_STREQ(LanguageNames[lgAlbanian], "Shqip");
  EXPECT_STREQ(LanguageNames[lgArabic], "\u0627\u0644\u0639\u0631\u0628\u064A\u0629");
}

struct TrCase {
  TLang lang;
  TStr id;
  const char* text;
};

TEST_F(LangTest, ExactTextsInEachLanguage) {
  const TrCase cases[] = {
      {lgEnglish, sAppTitle, "Lullwick"},
      {lgAlbanian, sAppTitle, "Lullwick"},
      {lgArabic, sAppTitle, "Lullwick"},
      {lgEnglish, sNextBreakIn, "NEXT BREAK IN"},
      {lgEnglish, sAllowSkip, "Allow skipping (press Esc twice)"},
      {lgEnglish, sTrayNext, "Lullwick: next break in %s"},
      {lgEnglish, sEscTwice, "Press Esc twice to skip (but you deserve this break)"},
      {lgEnglish, sWarnText,
       "Your screen will be covered in %d seconds. Save your work and wrap up."},
      {lgAlbanian, sNextBreakIn, "PUSHIMI I RADH\u00CBS PAS"},
      {lgAlbanian, sMin, "min"},
      {lgAlbanian, sSec, "sek"},
      {lgAlbanian, sBreakLength, "Gjat\u00EBsia e pushimit"},
      {lgAlbanian, sAllowSkip, "Lejo kap\u00EBrcimin (shtyp Esc dy her\u00EB)"},
      {lgAlbanian, sMenuQuit, "Dil"},
      {lgArabic, sMin, "\u062F\u0642\u064A\u0642\u0629"},
      {lgArabic, sPause, "\u0625\u064A\u0642\u0627\u0641 \u0645\u0624\u0642\u062A"},
      {lgArabic, sMenuQuit, "\u0625\u0646\u0647\u0627\u0621"},
      {lgArabic, sOnBreak, "\u0641\u064A \u0627\u0633\u062A\u0631\u0627\u062D\u0629"},
      {lgArabic, sTrayNext,
       "\u0627\u0644\u0627\u0633\u062A\u0631\u0627\u062D\u0629 \u0627\u0644\u062A\u0627\u0644"
       "\u064A\u0629 \u0628\u0639\u062F %s"},
  };
  for (const auto& c : cases) {
    CurrentLanguage = c.lang;
    EXPECT_EQ(Tr(c.id), c.text) << "language " << c.lang << ", text " << c.id;
  }
}

// A translation takes the arguments its English text takes, in the same order: a format
// text that lost or swapped a placeholder would misplace a number or show "%s".
TEST(LangTables, EveryTranslationHasTheEnglishPlaceholders) {
  auto placeholders = [](std::string_view text) {
    std::string out;
    // Collects the letter after each percent sign, so a %d followed by a %s gives "ds". Stepping i
    // over that letter keeps the second sign of "%%" from being taken as the start of a new
    // placeholder, and the i + 1 bound leaves out a lone final sign.
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == '%') out += text[++i];
    return out;
  };
  for (int id = 0; id < kStrCount; ++id)
    for (int l = 1; l < kLanguageCount; ++l)
      EXPECT_EQ(placeholders(LanguageStrings[l * kStrCount + id]),
                placeholders(LanguageStrings[id]))
          << "string " << id << " of language " << l;
}

TEST_F(LangTest, TheWorkingDayTexts) {
  const TrCase cases[] = {
      {lgEnglish, sMenuHold, "Hold breaks during calls and full-screen apps"},
      {lgEnglish, sMenuAway, "Count time away as a break"},
      {lgEnglish, sMenuPostpone, "Postpone 5 minutes"},
      {lgEnglish, sMenuPauseHour, "Pause for 1 hour"},
      {lgEnglish, sMenuPauseMorning, "Pause until tomorrow"},
      {lgEnglish, sHeld, "BREAK ON HOLD"},
      {lgAlbanian, sHeld, "PUSHIMI N\u00CB PRITJE"},
      {lgAlbanian, sMenuPostpone, "Shtyje pushimin me 5 minuta"},
      {lgArabic, sMenuPostpone, "\u062A\u0623\u062C\u064A\u0644 5 \u062F\u0642\u0627\u0626\u0642"},
  };
  for (const auto& c : cases) {
    CurrentLanguage = c.lang;
    EXPECT_EQ(Tr(c.id), c.text) << "language " << c.lang << ", text " << c.id;
  }
  // The last case left Arabic selected, so English has to be set again before its formatted texts
  // are checked.
  CurrentLanguage = lgEnglish;
  EXPECT_EQ(FormatText(Tr(sTrayPausedUntil), {"06:00"}), "Lullwick: paused until 06:00");
  EXPECT_EQ(FormatText(Tr(sResumesAt), {"14:30"}), "Resumes at 14:30");
}

TEST_F(LangTest, BylineIsThePrefixAndTheBareHost) {
  const char* const prefixes[] = {"by ", "nga ", "\u0645\u0646 \u062A\u0637\u0648\u064A\u0631 "};
  for (int l = 0; l < kLanguageCount; ++l) {
    CurrentLanguage = static_cast<TLang>(l);
    EXPECT_EQ(Tr(sByAuthor), std::string(prefixes[l]) + MakerSiteHost);
  }
  std::string url = MakerSiteUrl, host = MakerSiteHost;
  EXPECT_EQ(host.find("://"), std::string::npos);
  EXPECT_EQ(host.find('/'), std::string::npos);
  // rfind with position 0 can match only at the start, which makes it a prefix test. The check
  // after it ties the two constants together: the host named in the byline must be the one in the
  // address.
  EXPECT_TRUE(url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) << url;
  EXPECT_NE(url.find("://" + host), std::string::npos) << url;
}

// The tip index is the non-negative remainder, while % in C++ takes the sign of the dividend: -11
// % 10 is -1, and adding 10 gives 9. INT32_MIN ends in 8, so its remainder -8 becomes 2; negating
// it first would overflow.
TEST_F(LangTest, TipFoldsEveryIntegerOntoTheTen) {
  const struct { int32_t n; int tip; } cases[] = {
      {0, 0}, {9, 9}, {10, 0}, {13, 3}, {-1, 9}, {-10, 0}, {-11, 9}, {-19, 1},
      {INT32_MAX, 7}, {INT32_MIN, 2}, {INT32_MIN + 1, 3}, {1000000005, 5}};
  for (int l = 0; l < kLanguageCount; ++l) {
    CurrentLanguage = static_cast<TLang>(l);
    for (const auto& c : cases)
      EXPECT_EQ(TipText(c.n), LanguageTips[l * kTipCount + c.tip]) << "n = " << c.n;
  }
  EXPECT_EQ(TipText(0), LanguageTips[2 * kTipCount]);  // still Arabic
  CurrentLanguage = lgEnglish;
  EXPECT_EQ(TipText(2), "Drink a glass of water.");
  EXPECT_EQ(TipText(-3), "Open a window and get some fresh air.");
  CurrentLanguage = lgAlbanian;
  EXPECT_EQ(TipText(12), "Pi nj\u00EB got\u00EB uj\u00EB.");
}

// A code that matches nothing gives 0, which is English. There is no trimming, case folding or
// prefix matching, so "SQ", "sq " and "s" all fall back.
TEST_F(LangTest, LanguageCodeMatchingIsExact) {
  const struct { const char* code; int lang; } cases[] = {
      {"en", 0}, {"sq", 1}, {"ar", 2}, {"SQ", 0}, {"AR", 0}, {"Ar", 0}, {"", 0},
      {" en", 0}, {" sq", 0}, {"sq ", 0}, {"ar\n", 0}, {"fr", 0}, {"arabic", 0}, {"s", 0}};
  for (const auto& c : cases) EXPECT_EQ(LanguageFromCode(c.code), c.lang) << '"' << c.code << '"';
  // The length of the view decides, not a terminator: four characters with a NUL after "ar" are no
  // match, while the two characters cut from "arx" are.
  EXPECT_EQ(LanguageFromCode(std::string_view("ar\0x", 4)), 0);
  EXPECT_EQ(LanguageFromCode(std::string_view("arx", 2)), 2);
}

TEST_F(LangTest, OnlyArabicReadsRightToLeft) {
  const bool expected[] = {false, false, true};
  for (int l = 0; l < kLanguageCount; ++l) {
    CurrentLanguage = static_cast<TLang>(l);
    EXPECT_EQ(IsRightToLeft(), expected[l]) << l;
  }
}

// Values past both ends are tried, because used as an index they would read outside the tables.
TEST_F(LangTest, AnOutOfRangeLanguageReadsAsEnglish) {
  CurrentLanguage = static_cast<TLang>(7);
  EXPECT_EQ(Tr(sSec), "sec");
  EXPECT_EQ(TipText(2), "Drink a glass of water.");
  CurrentLanguage = static_cast<TLang>(-1);
  EXPECT_EQ(Tr(sPaused), "PAUSED");
}

TEST_F(LangTest, TheThreeFormatTextsInEachLanguage) {
  const struct { TLang lang; const char* summary; const char* tray; const char* warn; } cases[] = {
      {lgEnglish, "40 min of focus, then a 5 min rest", "Lullwick: next break in 12:34",
       "Your screen will be covered in 60 seconds. Save your work and wrap up."},
      {lgAlbanian, "40 min pun\u00EB, pastaj 5 min pushim", "Pushimi i radh\u00EBs pas 12:34",
       "Ekrani do t\u00EB mbulohet pas 60 sekondash. Ruaje pun\u00EBn dhe p\u00EBrfundo."},
  };
  for (const auto& c : cases) {
    CurrentLanguage = c.lang;
    EXPECT_EQ(FormatText(Tr(sSummary), {40, Tr(sMin), 5, Tr(sMin)}), c.summary);
    EXPECT_EQ(FormatText(Tr(sTrayNext), {"12:34"}), c.tray);
    EXPECT_EQ(FormatText(Tr(sWarnText), {60}), c.warn);
  }
  CurrentLanguage = lgArabic;
  std::string sec = Tr(sSec);
  EXPECT_EQ(FormatText(Tr(sSummary), {25, sec, 10, sec}),
            "25 " + sec + " \u0645\u0646 \u0627\u0644\u062A\u0631\u0643\u064A\u0632\u060C \u062B\u0645 10 " +
                sec + " \u0645\u0646 \u0627\u0644\u0631\u0627\u062D\u0629");
  // The text before the number is copied unchanged, so "-5 " must begin at the offset where "%d "
  // stood in the format. This also shows that the sign is kept.
  EXPECT_EQ(FormatText(Tr(sWarnText), {-5}).find("-5 "), Tr(sWarnText).find("%d "));
}

// A placeholder is replaced only when an argument of its own kind is there for it: a number for
// %d, a text for %s. Otherwise it stays in the output as written, as do other percent sequences
// except "%%", which becomes a single sign. A null text argument counts as empty.
TEST(FormatText, HostileFormatsNeverMisreadTheirArguments) {
  const int64_t big = INT64_MIN;
  const struct { const char* format; std::initializer_list<TFormatArg> args; const char* out; } cases[] = {
      {"", {}, ""},
      {"plain", {1, "x"}, "plain"},
      {"%d%d%d", {1}, "1%d%d"},                  // more placeholders than arguments
      {"%s", {}, "%s"},
      {"%s and %d", {7, "x"}, "%s and %d"},      // both of the other kind
      {"%d %s", {3, "ab"}, "3 ab"},
      {"%n%x%p%ld%5d%-s%", {1, "a"}, "%n%x%p%ld%5d%-s%"},  // nothing else is a placeholder
      {"100%% %d%%", {5}, "100% 5%"},
      {"%%d", {5}, "%d"},
      {"%", {}, "%"},
      {"%s", {"%d %s %n"}, "%d %s %n"},          // an argument's text is never re-read
      {"%d|%d", {INT32_MIN, INT64_MAX}, "-2147483648|9223372036854775807"},
      {"%d", {big}, "-9223372036854775808"},
      {"%s!", {static_cast<const char*>(nullptr)}, "!"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.out) << c.format;
  // The explicit length 6 keeps the NUL and the %d after it in the format. The expected literal
  // below is split because "\02" would be read as one octal escape, not as a NUL followed by the
  // digit 2.
  std::string withNul("a%s\0%d", 6);
  EXPECT_EQ(FormatText(withNul, {"b", 2}), std::string("ab\0" "2", 4));
}

}  // namespace
