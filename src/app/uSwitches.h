// The command-line switch rule: "-name" or "--name" (the double-dash form may carry "=value"),
// matched exactly, letter case included.
#pragma once
#include <string>
#include <string_view>
#include <vector>

bool HasSwitch(const std::vector<std::string>& Args, std::string_view Name);
