// The console's texts (see uConsole.h).
#include "app/uConsole.h"

#include <utility>

#include "app/uSettingsFile.h"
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

TLang ConsoleLanguage(std::string_view Locale, std::string_view SettingsText) {
  // A language stored in the file is the one the windows will speak, by the same rule.
  if (!SettingsText.empty()) {
    if (const auto chosen = TSettingsFile(SettingsText).ReadString("Window", "Language"))
      return TLang(LanguageFromCode(*chosen));
  }
  const std::string_view code = Locale.substr(0, Locale.find_first_of("_.@"));
  if (code == "sq") return lgAlbanian;
  if (code == "ar") return lgArabic;
  return lgEnglish;
}

bool IsHelpAsked(const std::vector<std::string>& Args) {
  return HasSwitch(Args, "help") || HasSwitch(Args, "h");
}

std::string UsageText(const std::vector<std::string>& Args, TLang Language, std::string_view Program) {
  if (!IsHelpAsked(Args)) return {};
  std::string text = InLanguage(Language, sUsage, Program) + "\n\n" +
                     InLanguage(Language, sUsageAbout, Program) + "\n\n";
  for (const auto& [name, about] : {std::pair{"--minimized", sSwitchMinimized}, std::pair{"--demo", sSwitchDemo},
                                    std::pair{"--help", sSwitchHelp}}) {
    std::string line = "  " + std::string(name);
    line.resize(15, ' ');
    text += line + InLanguage(Language, about, Program) + "\n";
  }
  return text;
}

std::string NoDisplayText(TLang Language, std::string_view Program) {
  return InLanguage(Language, sNoDisplay, Program);
}
