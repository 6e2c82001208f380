// What the program says on its console before any window is possible: its usage for
// --help (or -h), and why it cannot run without a display and what to do. Both come in the
// language the locale names ("sq_AL.UTF-8" Albanian, "ar_EG" Arabic, anything else
// English), since the settings file, and the language chosen in it, are not read yet.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lang/uLang.h"

TLang ConsoleLanguage(std::string_view Locale);
// The usage when the arguments ask for it, else empty; program: the command's name.
std::string UsageText(const std::vector<std::string>& Args, std::string_view Locale,
                      std::string_view Program);
std::string NoDisplayText(std::string_view Locale, std::string_view Program);
