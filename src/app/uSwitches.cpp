// The command-line switch rule.
#include "app/uSwitches.h"

bool HasSwitch(const std::vector<std::string>& Args, std::string_view Name) {
  for (const std::string& arg : Args) {
    if (arg.size() <= 1 || arg[0] != '-') continue;
    std::string_view rest = std::string_view(arg).substr(1);
    if (!rest.empty() && rest[0] == '-') {
      rest.remove_prefix(1);
      // Only the double-dash form takes a value: "--demo=1" is demo, "-demo=1" is not.
      rest = rest.substr(0, rest.find('='));
    }
    if (rest == Name) return true;
  }
  return false;
}
