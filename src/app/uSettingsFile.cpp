// The INI document behind the settings file, its typed readers and the file's location.
#include "app/uSettingsFile.h"

#include <limits>

namespace {

// Turns a settings text into a list of classified lines and back. The constructor picks the
// encoding from the leading bytes, brings UTF-16 to UTF-8 and splits the result into lines, each
// tagged by Classify. ReadString and WriteString both find their place through FindSection and
// SectionEnd, so they agree on which duplicate counts. Text joins the lines and restores the
// encoding remembered from the read. The free functions at the end turn a read value into a number
// or flag and build file paths.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBomUtf16Le = "\xFF\xFE";
constexpr std::string_view kBomUtf16Be = "\xFE\xFF";

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// The result is a view into S, so the text behind S must outlive it. A text of blanks only gives
// an empty view.
std::string_view Trim(std::string_view S) {
  size_t b = 0, e = S.size();
  while (b < e && IsBlank(S[b])) ++b;
  while (e > b && IsBlank(S[e - 1])) --e;
  return S.substr(b, e - b);
}

// Concatenation by appends: GCC 12 misreports operator+ chains on strings (-Wrestrict).
std::string Join(std::string_view A, std::string_view B, std::string_view C) {
  std::string out;
  out.reserve(A.size() + B.size() + C.size());
  out.append(A).append(B).append(C);
  return out;
}

// Bytes of multi-byte UTF-8 characters pass unchanged, so names differing only in the case of a
// non-ASCII letter do not match.
char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (LowerAscii(A[i]) != LowerAscii(B[i])) return false;
  return true;
}

// UTF-16 code units to UTF-8. A surrogate without its partner is kept as its own
// three-byte sequence, so the text converts back to the very same code units.
void AppendUtf8(std::string& Out, uint32_t Cp) {
  if (Cp < 0x80) {
    Out += char(Cp);
  } else if (Cp < 0x800) {
    Out += char(0xC0 | (Cp >> 6));
    Out += char(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    // U+20AC gives E2 82 AC; a lone surrogate D800 takes this branch too and gives ED A0 80.
    Out += char(0xE0 | (Cp >> 12));
    Out += char(0x80 | ((Cp >> 6) & 0x3F));
    Out += char(0x80 | (Cp & 0x3F));
  } else {
    Out += char(0xF0 | (Cp >> 18));
    Out += char(0x80 | ((Cp >> 12) & 0x3F));
    Out += char(0x80 | ((Cp >> 6) & 0x3F));
    Out += char(0x80 | (Cp & 0x3F));
  }
}

std::string DecodeUtf16(std::string_view Bytes, bool BigEndian) {
  auto unit = [&](size_t I) {
    // Through uint8_t first: where char is signed, a byte from 0x80 up would otherwise spread its
    // sign over the upper bits.
    const uint32_t a = uint8_t(Bytes[I]), b = uint8_t(Bytes[I + 1]);
    return BigEndian ? (a << 8) | b : (b << 8) | a;
  };
  std::string out;
  out.reserve(Bytes.size() / 2);
  // A last byte without a partner is left out here; the constructor has already put it in
  // OddByte_.
  for (size_t i = 0; i + 1 < Bytes.size(); i += 2) {
    uint32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < Bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, cp);
  }
  return out;
}

// UTF-8 (with kept lone surrogates, see above) back to UTF-16 code units. A byte that
// starts no valid sequence becomes U+FFFD; text read from UTF-16 never has one.
std::string EncodeUtf16(std::string_view Text, bool BigEndian) {
  std::string out;
  // An upper bound: one byte of input yields at most two bytes of output.
  out.reserve(Text.size() * 2);
  auto put = [&](uint32_t U) {
    const char hi = char(U >> 8), lo = char(U & 0xFF);
    out += BigEndian ? hi : lo;
    out += BigEndian ? lo : hi;
  };
  for (size_t i = 0; i < Text.size();) {
    const uint8_t b = uint8_t(Text[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot lead, such as a
    // continuation byte.
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = len != 0 && i + len <= Text.size();
    for (size_t k = 1; valid && k < len; ++k) {
      const uint8_t c = uint8_t(Text[i + k]);
      valid = (c >> 6) == 2;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid || cp > 0x10FFFF) {
      put(0xFFFD);
      // Only one byte is skipped, so a valid character right after a broken sequence is still
      // read.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      // A lone surrogate kept in three bytes comes out here as its single code unit.
      put(cp);
    }
    i += len;
  }
  return out;
}

}  // namespace

TSettingsFile::TLine TSettingsFile::Classify(std::string Raw) {
  TLine line;
  line.Raw = std::move(Raw);
  // Taken from line.Raw, not from the parameter, whose content has just been moved away.
  std::string_view t = Trim(line.Raw);
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
    line.Kind = 1;
    line.Name = std::string(Trim(t.substr(1, t.size() - 2)));
    return line;
  }
  // Tested before the search for '=', so "; Sound=1" is not taken for a key.
  if (!t.empty() && (t.front() == ';' || t.front() == '#')) return line;  // a comment
  // The first '=' splits the line, so a value may hold more of them: "a=b=c" is key "a" with value
  // "b=c".
  size_t eq = line.Raw.find('=');
  if (eq == std::string::npos) return line;
  std::string_view key = Trim(std::string_view(line.Raw).substr(0, eq));
  if (key.empty()) return line;
  line.Kind = 2;
  line.Name = std::string(key);
  // An offset into the untrimmed Raw: for "  Sound = 1" it is 9, and ReadString trims the blank
  // that follows.
  line.ValueAt = eq + 1;
  return line;
}

TSettingsFile::TSettingsFile(std::string_view Text) {
  std::string decoded;
  if (Text.substr(0, kBom.size()) == kBom) {
    Encoding_ = enUtf8Bom;
    Text.remove_prefix(kBom.size());
  } else if (Text.substr(0, 2) == kBomUtf16Le || Text.substr(0, 2) == kBomUtf16Be) {
    Encoding_ = Text[0] == '\xFF' ? enUtf16Le : enUtf16Be;
    Text.remove_prefix(2);
    if (Text.size() % 2 != 0) OddByte_ = std::string(Text.substr(Text.size() - 1));
    decoded = DecodeUtf16(Text, Encoding_ == enUtf16Be);
    // Text now points into decoded, which is why that string is declared outside this branch: the
    // line loop below still reads it.
    Text = decoded;
  }
  // A line ends at CRLF, LF or a CR on its own (old Mac files and some editors).
  size_t start = 0;
  // A line end at the very end starts no further line. Text ends every line with CRLF, so such a
  // file gains no empty line when rewritten.
  while (start < Text.size()) {
    const size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      Lines_.push_back(Classify(std::string(Text.substr(start))));
      break;
    }
    Lines_.push_back(Classify(std::string(Text.substr(start, end - start))));
    start = end + (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n' ? 2 : 1);
  }
}

size_t TSettingsFile::FindSection(std::string_view Section) const {
  for (size_t i = 0; i < Lines_.size(); ++i)
    if (Lines_[i].Kind == 1 && SameText(Lines_[i].Name, Section)) return i;
  return std::string::npos;
}

// A header of the same name ends the section too, so keys under a repeated header are not reached.
size_t TSettingsFile::SectionEnd(size_t Header) const {
  size_t i = Header + 1;
  while (i < Lines_.size() && Lines_[i].Kind != 1) ++i;
  return i;
}

std::optional<std::string> TSettingsFile::ReadString(std::string_view Section,
                                                     std::string_view Key) const {
  // A key with nothing after '=' gives an empty string, while nullopt means the section or key was
  // not found.
  size_t h = FindSection(Section);
  if (h == std::string::npos) return std::nullopt;
  size_t e = SectionEnd(h);
  for (size_t i = h + 1; i < e; ++i) {
    const TLine& l = Lines_[i];
    if (l.Kind == 2 && SameText(l.Name, Key))
      return std::string(Trim(std::string_view(l.Raw).substr(l.ValueAt)));
  }
  return std::nullopt;
}

void TSettingsFile::WriteString(std::string_view Section, std::string_view Key,
                                std::string_view Value) {
  size_t h = FindSection(Section);
  if (h == std::string::npos) {
    // An empty document, or one already ending in a blank line, gets no separator.
    if (!Lines_.empty() && !Trim(Lines_.back().Raw).empty()) Lines_.push_back(TLine{});
    Lines_.push_back(Classify(Join("[", Section, "]")));
    Lines_.push_back(Classify(Join(Key, "=", Value)));
    return;
  }
  size_t e = SectionEnd(h);
  for (size_t i = h + 1; i < e; ++i) {
    TLine& l = Lines_[i];
    if (l.Kind == 2 && SameText(l.Name, Key)) {
      // The line is rebuilt from its trimmed name, so blanks around the key and the old value go:
      // "  Sound = 1" becomes "Sound=0". Classify sets ValueAt to match the new text.
      l = Classify(Join(l.Name, "=", Value));
      return;
    }
  }
  // After the Section's last non-empty line, so the blank line before the next Section stays.
  size_t at = e;
  while (at > h + 1 && Trim(Lines_[at - 1].Raw).empty()) --at;
  // The walk back stops just below the header, so a section of blank lines only gets its key
  // there.
  Lines_.insert(Lines_.begin() + std::ptrdiff_t(at),
                Classify(Join(Key, "=", Value)));
}

std::string TSettingsFile::Text() const {
  size_t total = kBom.size();
  for (const TLine& l : Lines_) total += l.Raw.size() + 2;
  std::string out;
  out.reserve(total);
  if (Encoding_ == enUtf8Bom) out += kBom;
  for (const TLine& l : Lines_) {
    out += l.Raw;
    out += "\r\n";
  }
  if (Encoding_ == enUtf8 || Encoding_ == enUtf8Bom) return out;
  const bool bigEndian = Encoding_ == enUtf16Be;
  std::string wide(bigEndian ? kBomUtf16Be : kBomUtf16Le);
  wide += EncodeUtf16(out, bigEndian);
  // Kept behind the last line end, so the next read finds an odd byte count again and splits off
  // the same byte.
  wide += OddByte_;
  return wide;
}

int32_t ReadIntegerSetting(const std::optional<std::string>& Value, int32_t Def) {
  if (!Value) return Def;
  std::string_view s = *Value;
  bool negative = false;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Catches the empty text as well as a sign on its own.
  if (i == s.size()) return Def;
  int64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return Def;
    magnitude = magnitude * 10 + (s[i] - '0');
    // Checked at each digit, so magnitude cannot overflow however long the text is. The limit is
    // one above the maximum to let "-2147483648" through; the range test below turns down the same
    // digits without the minus.
    if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1) return Def;
  }
  int64_t v = negative ? -magnitude : magnitude;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
    return Def;
  return int32_t(v);
}

bool ReadBoolSetting(const std::optional<std::string>& Value, bool Def) {
  if (!Value || Value->empty()) return Def;
  // "10" is true, while "true" and "yes" are false rather than the default.
  return (*Value)[0] == '1';
}

std::string SettingsFilePathFor(const std::string& LocalAppData, const std::string& ShellFolder,
                                const std::string& ExePath, const std::string& AppName) {
  auto join = [](const std::string& Folder, const std::string& Tail) {
    // Without a folder the tail stays a relative path; FolderOf gives "" for a bare executable
    // name.
    if (Folder.empty()) return Tail;
    char last = Folder.back();
    return Join(Folder, (last == '\\' || last == '/') ? "" : "\\", Tail);
  };
  const std::string file = Join(AppName, ".cfg", "");
  // This path is fixed; AppName shapes only the two fallbacks below.
  if (!LocalAppData.empty()) return join(LocalAppData, "Lullwick\\Lullwick.cfg");
  if (!ShellFolder.empty()) return join(ShellFolder, Join(AppName, "\\", file));
  return join(FolderOf(ExePath), file);
}

std::string ConfigSettingsFilePath(const std::string& ConfigHome) {
  const bool slash = !ConfigHome.empty() && ConfigHome.back() == '/';
  return Join(ConfigHome, slash ? "" : "/", "lullwick/Lullwick.cfg");
}

// The separator itself is dropped: "C:\App.exe" gives "C:", and the join in SettingsFilePathFor
// puts it back.
std::string FolderOf(const std::string& Path) {
  size_t p = Path.find_last_of("\\/");
  return p == std::string::npos ? std::string() : Path.substr(0, p);
}
