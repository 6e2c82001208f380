// The in-memory clock, environment and shell.
#include "ui/headless/HeadlessServices.h"

#include <cctype>
#include <filesystem>

namespace ui::headless {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

THeadlessClock::THeadlessClock() : StartDate(EncodeDateTime(2026, 1, 5, 9, 0, 0, 0)) {}

TDateTime THeadlessClock::Now() {
  return StartDate + double(ElapsedMs) / (kSecondsPerDay * 1000.0) + WallOffset;
}

THeadlessEnvironment::THeadlessEnvironment(const std::string& localAppData) {
  if (localAppData.empty()) return;
  Env["LOCALAPPDATA"] = localAppData;
  AppDataFolder = localAppData;
}

std::string THeadlessEnvironment::GetEnvironmentVariable(const std::string& name) {
  // Windows looks environment names up without regard to case.
  for (const auto& [k, v] : Env)
    if (Lower(k) == Lower(name)) return v;
  return "";
}

bool THeadlessShell::OpenDocument(const std::string& path) {
  if (UrlFails || !Files) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(Files->MapPath(path), ec)) return false;
  Documents.push_back(path);
  return true;
}

bool THeadlessShell::OpenURL(const std::string& url) {
  if (UrlFails) return false;
  Urls.push_back(url);
  return true;
}

}  // namespace ui::headless
