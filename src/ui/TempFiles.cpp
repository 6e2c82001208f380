// The temporary-file name rule of atomic writes.
#include "ui/TempFiles.h"

#include <cctype>
#include <cstdio>

namespace ui {

namespace {
// Builds temporary names and recognises them again by checking length, name, dot, extension and
// digits in turn, so both functions must keep to one layout.
bool Same(std::string_view A, std::string_view B, bool IgnoreCase) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(A[i]), y = static_cast<unsigned char>(B[i]);
    if (x == y) continue;
    // Differing bytes from 0x80 up never match, so case folding stays limited to ASCII whatever
    // the locale.
    if (!IgnoreCase || std::tolower(x) != std::tolower(y) || x >= 0x80) return false;
  }
  return true;
}
}  // namespace

std::string TempFileName(std::string_view Name, uint32_t Id) {
  char hex[kTempFileHexDigits + 1];
  std::snprintf(hex, sizeof hex, "%08X", unsigned(Id));
  std::string out(Name);
  out += '.';
  out += hex;
  out += ".tmp";
  return out;
}

bool IsTempFileFor(std::string_view Entry, std::string_view Name, bool IgnoreCase) {
  constexpr std::string_view kExt = ".tmp";
  // The exact length comes first because the indexing and substr calls below rely on it: for
  // "a.txt" it is 5 + 1 + 8 + 4 = 18.
  if (Entry.size() != Name.size() + 1 + kTempFileHexDigits + kExt.size()) return false;
  if (!Same(Entry.substr(0, Name.size()), Name, IgnoreCase) || Entry[Name.size()] != '.') return false;
  if (!Same(Entry.substr(Entry.size() - kExt.size()), kExt, IgnoreCase)) return false;
  for (char c : Entry.substr(Name.size() + 1, kTempFileHexDigits))
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace ui
