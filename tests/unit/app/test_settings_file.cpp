// The INI document and the typed readers, without any window: parsing, case-insensitive
// lookups, in-place updates, new files in their fixed order, and hostile input.
#include <gtest/gtest.h>

#include <string>

#include "app/uSettingsFile.h"

namespace {

// The document writes names in call order, so a caller that wants a fixed layout must write in
// that order. The empty line is put in only when a further section is opened: none stands before
// [Timer] or after the last key.
TEST(SettingsFile, NewFileGetsSectionsInOrderWithOneEmptyLineBetween) {
  TSettingsFile f;
  f.WriteString("Timer", "WorkMinutes", "40");
  f.WriteString("Timer", "BreakMinutes", "5");
  f.WriteString("Window", "MinimizeToTray", "1");
  f.WriteString("Window", "Language", "en");
  EXPECT_EQ(f.Text(),
            "[Timer]\r\nWorkMinutes=40\r\nBreakMinutes=5\r\n\r\n"
            "[Window]\r\nMinimizeToTray=1\r\nLanguage=en\r\n");
}

TEST(SettingsFile, LookupsIgnoreLetterCaseAndUpdatesKeepTheLineAndItsCase) {
  // The asked-for name only finds the line; the stored spelling stays. Rewriting the value drops
  // the spaces around the equals sign, so "workminutes = 25" becomes "workminutes=30", while
  // Other=x changes in nothing but its line end.
  TSettingsFile f("[timer]\nworkminutes = 25\nOther=x\n");
  EXPECT_EQ(f.ReadString("Timer", "WorkMinutes"), "25");
  f.WriteString("Timer", "WorkMinutes", "30");
  EXPECT_EQ(f.Text(), "[timer]\r\nworkminutes=30\r\nOther=x\r\n");
}

TEST(SettingsFile, UnknownSectionsKeysAndLinesSurviveARewrite) {
  const std::string text =
      "; a comment\r\n[Extra]\r\nFoo=bar\r\nno equals here\r\n\r\n[Timer]\r\nCustom=7\r\n"
      "\r\n[Window]\r\nLanguage=sq\r\n";
  TSettingsFile f(text);
  // The insert has to land before the empty line, not after it, or the gap to [Window] would end
  // up inside [Timer].
  f.WriteString("Timer", "Sound", "1");   // new key: after the section's last line
  f.WriteString("Window", "Language", "ar");
  EXPECT_EQ(f.Text(),
            "; a comment\r\n[Extra]\r\nFoo=bar\r\nno equals here\r\n\r\n[Timer]\r\nCustom=7\r\n"
            "Sound=1\r\n\r\n[Window]\r\nLanguage=ar\r\n");
}

TEST(SettingsFile, ReadsAnyLineEndsAByteOrderMarkAndDuplicatesFirstWins) {
  // One input mixes both line ends, a repeated key, a repeated section and a value padded with a
  // tab and spaces, which the reader trims to "x".
  TSettingsFile f("\xEF\xBB\xBF[Timer]\r\nA=1\nA=2\r\n[Timer]\nB=3\n[Window]\r\nC=\t x \r\n");
  EXPECT_EQ(f.ReadString("Timer", "A"), "1");
  EXPECT_EQ(f.ReadString("Timer", "B"), std::nullopt);  // only the first section counts
  EXPECT_EQ(f.ReadString("Window", "C"), "x");
  EXPECT_EQ(f.ReadString("Window", "D"), std::nullopt);
  EXPECT_EQ(f.ReadString("Nope", "A"), std::nullopt);
  // The write must hit the same duplicate that reads return. Changing A=2 instead would leave
  // ReadString still answering "1".
  f.WriteString("Timer", "A", "9");
  EXPECT_EQ(f.Text().substr(0, 3), "\xEF\xBB\xBF");  // the mark is kept
  EXPECT_EQ(f.Text().find("A=9\r\nA=2\r\n") != std::string::npos, true);
}

// UTF-16 code units of an ASCII-and-more text, with the byte-order mark first.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char hi = char(u >> 8), lo = char(u & 0xFF);
    // Each unit becomes two bytes: 'A' (0x0041) gives 00 41 in big endian and 41 00 in little.
    // Surrogates go through unpaired and unchecked, which lets the test below feed in a broken
    // one.
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

TEST(SettingsFile, Utf16IsReadAndWrittenBackInItsOwnEncoding) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
    // Notepad's "Unicode": a note in Greek, a key with a character beyond the BMP (a
    // surrogate pair), and a lone surrogate that no converter could turn into UTF-8.
    const std::u16string text =
        u"; \u03C3\u03B7\u03BC\u03B5\u03AF\u03C9\u03C3\u03B7\r\n[Timer]\r\nWorkMinutes=25\r\n"
        u"Emoji\U0001F600=1\r\nOdd=\xD800x\r\n";
    TSettingsFile f(Utf16(text, bigEndian));
    EXPECT_EQ(f.ReadString("Timer", "WorkMinutes"), "25");
    // Callers always pass UTF-8, whatever the file's encoding: the surrogate pair for U+1F600 is
    // found by its four UTF-8 bytes.
    EXPECT_EQ(f.ReadString("Timer", "Emoji\xF0\x9F\x98\x80"), "1");
    // The lone 0xD800 has no valid UTF-8 form, so these bytes come back only if untouched lines
    // keep their original units rather than a converted copy.
    EXPECT_EQ(Utf16(text, bigEndian), f.Text());  // unchanged: the very same bytes
    f.WriteString("Timer", "WorkMinutes", "30");
    f.WriteString("Window", "Language", "ar");
    std::u16string want = text;
    // The first "25" in the text is the WorkMinutes value, and the new value has the same length,
    // so nothing else moves.
    want.replace(want.find(u"25"), 2, u"30");
    // The text already ends in a line end, so this leading one forms the empty line before the new
    // section.
    want += u"\r\n[Window]\r\nLanguage=ar\r\n";
    EXPECT_EQ(f.Text(), Utf16(want, bigEndian));
  }
  // An odd byte at the end is kept; UTF-8's mark and plain bytes stay as they were.
  TSettingsFile odd(Utf16(u"[Timer]\r\nA=1\r\n", false) + "\x41");
  // The stray 0x41 is half a unit. It must not disturb the lines before it, and Text() has to give
  // it back at the very end.
  EXPECT_EQ(odd.ReadString("Timer", "A"), "1");
  EXPECT_EQ(odd.Text(), Utf16(u"[Timer]\r\nA=1\r\n", false) + "\x41");
  // 0xFF can never occur in valid UTF-8, so this holds only while plain bytes are passed on
  // without validation or repair.
  EXPECT_EQ(TSettingsFile("\xEF\xBB\xBF[T]\r\nA=\xFF\r\n").Text(), "\xEF\xBB\xBF[T]\r\nA=\xFF\r\n");
}

TEST(SettingsFile, CrOnlyLfAndCrlfLineEndsAreAllLineEnds) {
  // Both texts describe the same lines. "\r\r" is a line end and an empty line, and so is
  // "\r\r\n", since the second CR pairs with the LF. The second text also lacks a final line end,
  // which the output adds.
  for (const char* text : {"[Timer]\rWorkMinutes=25\rSound=0\r\r[Window]\rLanguage=sq\r",
                           "[Timer]\nWorkMinutes=25\r\nSound=0\r\r\n[Window]\rLanguage=sq"}) {
    TSettingsFile f(text);
    EXPECT_EQ(f.ReadString("Timer", "WorkMinutes"), "25") << text;
    EXPECT_EQ(f.ReadString("Timer", "Sound"), "0") << text;
    EXPECT_EQ(f.ReadString("Window", "Language"), "sq") << text;
    f.WriteString("Timer", "WorkMinutes", "30");
    EXPECT_EQ(f.Text(), "[Timer]\r\nWorkMinutes=30\r\nSound=0\r\n\r\n[Window]\r\nLanguage=sq\r\n");
  }
}

TEST(SettingsFile, NulBytesLongLinesAndKeysBeforeAnySectionAreHarmless) {
  const char raw[] = "[Timer]\nWork\0Minutes=5\nWorkMinutes=6\n";
  // The explicit length keeps the NUL inside the string; built from a bare pointer, it would stop
  // at "Work".
  std::string text(raw, sizeof raw - 1);
  text += "Big=" + std::string(1 << 20, 'x') + "\n";
  TSettingsFile g("WorkMinutes=3\n[Timer]\nWarnSeconds=15\n");
  // A key above the first header belongs to no section, so it must not leak into [Timer].
  EXPECT_EQ(g.ReadString("Timer", "WorkMinutes"), std::nullopt);
  EXPECT_EQ(g.ReadString("Timer", "WarnSeconds"), "15");
  TSettingsFile f(text);
  // "Work", NUL, "Minutes" is a different key. Treating the NUL as an end or skipping it could
  // yield 5 or nothing instead of 6.
  EXPECT_EQ(f.ReadString("Timer", "WorkMinutes"), "6");
  EXPECT_EQ(f.ReadString("Timer", "Big").value_or("").size(), size_t(1) << 20);
}

TEST(SettingsFile, AFileOfSeveralMegabytesWithManyLines) {
  std::string text = "[Timer]\n";
  // About 3 MB in all, at 11 to 16 bytes a line.
  for (int i = 0; i < 200000; ++i) text += "Key" + std::to_string(i) + "=value\n";
  text += "[Window]\nLanguage=ar\n";
  TSettingsFile f(text);
  EXPECT_EQ(f.ReadString("Window", "Language"), "ar");
  EXPECT_EQ(f.ReadString("Timer", "Key199999"), "value");
  f.WriteString("Timer", "WorkMinutes", "40");  // added after the section's last key
  const std::string out = f.Text();
  // The input has no empty line before [Window], and adding a key does not introduce one; only a
  // new section brings its own.
  EXPECT_NE(out.find("Key199999=value\r\nWorkMinutes=40\r\n[Window]"), std::string::npos);
}

TEST(SettingsFile, TypedReaders) {
  struct Int { std::optional<std::string> in; int32_t want; };
  // The whole text must be a number that fits 32 bits, with an optional sign. Anything else gives
  // the default 40, not a partial or clamped value: "4x" is not 4, and 2147483648, one past the
  // largest, is not cut to 2147483647.
  for (const Int& c : std::vector<Int>{{std::nullopt, 40}, {"", 40}, {"abc", 40}, {"42", 42},
                                       {"-5", -5}, {"+7", 7}, {"1000", 1000}, {"4x", 40},
                                       {"-", 40}, {"2147483647", 2147483647},
                                       {"2147483648", 40}, {"-2147483648", INT32_MIN},
                                       {"99999999999999999999", 40}})
    EXPECT_EQ(ReadIntegerSetting(c.in, 40), c.want) << (c.in ? *c.in : "<missing>");
  struct Bool { std::optional<std::string> in; bool def, want; };
  // The default counts only for a missing or empty value. Otherwise a leading '1' means true and
  // other text false, so "yes" turns off a setting whose default is true.
  for (const Bool& c : std::vector<Bool>{{std::nullopt, true, true}, {"", true, true},
                                         {"", false, false}, {"1", false, true},
                                         {"10", false, true}, {"1abc", false, true},
                                         {"0", true, false}, {"2", true, false},
                                         {"true", true, false}, {"yes", true, false}})
    EXPECT_EQ(ReadBoolSetting(c.in, c.def), c.want) << (c.in ? *c.in : "<missing>");
}

TEST(SettingsFile, PathRule) {
  struct Case { std::string env, shell, exe, want; };
  // The first non-empty source wins: environment, shell, then the program's own path. "S" and "E"
  // would show up in the result if a later source were used too early. A closing slash of either
  // kind is not doubled, and the last case swaps the extension beside the program without adding a
  // folder.
  const std::vector<Case> cases = {
      {"C:\\Users\\u\\AppData\\Local", "S", "E", "C:\\Users\\u\\AppData\\Local\\Lullwick\\Lullwick.cfg"},
      {"C:\\Local\\", "S", "E", "C:\\Local\\Lullwick\\Lullwick.cfg"},
      {"C:/Local/", "S", "E", "C:/Local/Lullwick\\Lullwick.cfg"},
      {"", "D:\\Shell", "E", "D:\\Shell\\Lullwick\\Lullwick.cfg"},
      {"", "", "C:\\Apps\\Lullwick.exe", "C:\\Apps\\Lullwick.cfg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingsFilePathFor(c.env, c.shell, c.exe, "Lullwick"), c.want) << c.env;
  EXPECT_EQ(ConfigSettingsFilePath("/home/u/.config"), "/home/u/.config/lullwick/Lullwick.cfg");
  EXPECT_EQ(ConfigSettingsFilePath("/home/u/.config/"), "/home/u/.config/lullwick/Lullwick.cfg");
  EXPECT_EQ(FolderOf("C:\\a\\b.cfg"), "C:\\a");
  // Without a separator the folder is empty, not ".", so callers must be ready for an empty
  // string.
  EXPECT_EQ(FolderOf("b.cfg"), "");
}

}  // namespace
