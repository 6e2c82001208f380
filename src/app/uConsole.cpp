// The console's texts (see uConsole.h).
#include "app/uConsole.h"

#include <utility>

#include "app/uSwitches.h"

namespace {

// The table's text in a language, leaving the program's own language as it was.
std::string InLanguage(TLang Language, TStr Id, std::string_view Program) {
  const TLang kept = CurrentLanguage;
  CurrentLanguage = Language;
  std::string text = FormatText(Tr(Id), {std::string(Program)});
  CurrentLanguage = kept;
  return text;
}

}  // namespace

TLang ConsoleLanguage(std::string_view Locale) {
  const std::string_view code = Locale.substr(0, Locale.find_first_of("_.@"));
  if (code == "sq") return lgAlbanian;
  if (code == "ar") return lgArabic;
  return lgEnglish;
}

std::string UsageText(const std::vector<std::string>& Args, std::string_view Locale,
                      std::string_view Program) {
  if (!HasSwitch(Args, "help") && !HasSwitch(Args, "h")) return {};
  const TLang l = ConsoleLanguage(Locale);
  std::string text = InLanguage(l, sUsage, Program) + "\n\n" + InLanguage(l, sUsageAbout, Program) + "\n\n";
  for (const auto& [name, about] : {std::pair{"--minimized", sSwitchMinimized}, std::pair{"--demo", sSwitchDemo},
                                    std::pair{"--help", sSwitchHelp}}) {
    std::string line = "  " + std::string(name);
    line.resize(15, ' ');
    text += line + InLanguage(l, about, Program) + "\n";
  }
  return text;
}

std::string NoDisplayText(std::string_view Locale, std::string_view Program) {
  return InLanguage(ConsoleLanguage(Locale), sNoDisplay, Program);
}
