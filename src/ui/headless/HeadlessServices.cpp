// The in-memory clock, environment and shell.
#include "ui/headless/HeadlessServices.h"

#include <cctype>
#include <filesystem>

namespace ui::headless {

std::string Lower(std::string S) {
  // The cast matters because tolower is undefined for a negative char, which a byte above 127 can
  // be.
  for (char& c : S) c = char(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

THeadlessClock::THeadlessClock() : StartDate(EncodeDateTime(2026, 1, 5, 9, 0, 0, 0)) {}

TDateTime THeadlessClock::Now() {
  // Times are counted in days, so the elapsed milliseconds are divided by those in a day:
  // 43,200,000 ms adds 0.5.
  return StartDate + double(ElapsedMs) / (kSecondsPerDay * 1000.0) + WallOffset;
}

THeadlessEnvironment::THeadlessEnvironment(const std::string& LocalAppData) {
  if (LocalAppData.empty()) return;
  Env["LOCALAPPDATA"] = LocalAppData;
  AppDataFolder = LocalAppData;
}

std::string THeadlessEnvironment::GetEnvironmentVariable(const std::string& Name) {
  // Windows looks environment names up without regard to case.
  for (const auto& [k, v] : Env)
    if (Lower(k) == Lower(Name)) return v;
  // A name that is not set therefore reads the same as one set to an empty value.
  return "";
}

bool THeadlessShell::OpenDocument(const std::string& Path) {
  // The one switch UrlFails refuses documents as well as addresses.
  if (UrlFails || !Files) return false;
  std::error_code ec;
  // With the error code passed in, a path that cannot be examined gives false instead of an
  // exception.
  if (!std::filesystem::is_regular_file(Files->MapPath(Path), ec)) return false;
  Documents.push_back(Path);
  return true;
}

bool THeadlessShell::OpenURL(const std::string& Url) {
  if (UrlFails) return false;
  Urls.push_back(Url);
  return true;
}

}  // namespace ui::headless
