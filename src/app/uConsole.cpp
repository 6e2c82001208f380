// The console's texts (see uConsole.h).
#include "app/uConsole.h"

#include <utility>

#include "app/uSwitches.h"

namespace {

// The table's text in a language, leaving the program's own language as it was.
std::string InLanguage(TLang language, TStr id, std::string_view program) {
  const TLang kept = CurrentLanguage;
  CurrentLanguage = language;
  std::string text = FormatText(Tr(id), {std::string(program)});
  CurrentLanguage = kept;
  return text;
}

}  // namespace

TLang ConsoleLanguage(std::string_view locale) {
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
  if (code == "sq") return lgAlbanian;
  if (code == "ar") return lgArabic;
  return lgEnglish;
}

std::string UsageText(const std::vector<std::string>& args, std::string_view locale,
                      std::string_view program) {
  if (!HasSwitch(args, "help") && !HasSwitch(args, "h")) return {};
  const TLang l = ConsoleLanguage(locale);
  std::string text = InLanguage(l, sUsage, program) + "\n\n" + InLanguage(l, sUsageAbout, program) + "\n\n";
  for (const auto& [name, about] : {std::pair{"--minimized", sSwitchMinimized}, std::pair{"--demo", sSwitchDemo},
                                    std::pair{"--help", sSwitchHelp}}) {
    std::string line = "  " + std::string(name);
    line.resize(15, ' ');
    text += line + InLanguage(l, about, program) + "\n";
  }
  return text;
}

std::string NoDisplayText(std::string_view locale, std::string_view program) {
  return InLanguage(ConsoleLanguage(locale), sNoDisplay, program);
}
