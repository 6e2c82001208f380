// Fuzzes the settings file reader and writer with arbitrary bytes: parsing never crashes,
// every value written reads back as written, and a written document parses to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/uSettingsFile.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TSettingsFile f(text);
  static const char* const kKeys[][2] = {
      {"Timer", "WorkMinutes"},    {"Timer", "BreakMinutes"},  {"Timer", "WarnSeconds"},
      {"Timer", "AllowSkip"},      {"Timer", "Sound"},         {"Window", "MinimizeToTray"},
      {"Window", "TrayTipShown"},  {"Window", "Language"}};
  for (auto& k : kKeys) {
    (void)ReadIntegerSetting(f.ReadString(k[0], k[1]), 40);
    (void)ReadBoolSetting(f.ReadString(k[0], k[1]), true);
  }
  int n = 0;
  for (auto& k : kKeys) f.WriteString(k[0], k[1], std::to_string(n++));
  n = 0;
  for (auto& k : kKeys) Check(f.ReadString(k[0], k[1]) == std::to_string(n++));

  const std::string once = f.Text();
  const TSettingsFile again(once);
  Check(again.Text() == once);
  n = 0;
  for (auto& k : kKeys) Check(again.ReadString(k[0], k[1]) == std::to_string(n++));
  return 0;
}
