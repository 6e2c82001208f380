// What the program says on its console before any window is possible: its usage for
// --help (or -h), and why it cannot run without a display and what to do. Both come in the
// language the user chose in the settings file when it names one, else in the language the
// locale names ("sq_AL.UTF-8" Albanian, "ar_EG" Arabic, anything else English): a first run
// has no file yet.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lang/uLang.h"

// SettingsText: the settings file's bytes (empty when there is none).
TLang ConsoleLanguage(std::string_view Locale, std::string_view SettingsText = {});
// Whether the arguments ask for the usage (--help or -h, anywhere among them).
bool IsHelpAsked(const std::vector<std::string>& Args);
// The usage when the arguments ask for it, else empty; Program: the command's name.
std::string UsageText(const std::vector<std::string>& Args, TLang Language, std::string_view Program);
std::string NoDisplayText(TLang Language, std::string_view Program);
