// The name of the temporary file an atomic write makes beside its target, one rule for
// every backend: "<name>.<8 hex digits>.tmp". A later write of the same target removes the
// ones an interrupted write left.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

constexpr size_t kTempFileHexDigits = 8;

// "<Name>.<Id as 8 upper-case hex digits>.tmp".
std::string TempFileName(std::string_view Name, uint32_t Id);
// Whether Entry (a file name, no folder) is a temporary file of a write of Name. IgnoreCase
// compares Name and the extension without regard to ASCII case (as Windows' names are).
bool IsTempFileFor(std::string_view Entry, std::string_view Name, bool IgnoreCase = false);

}  // namespace ui
