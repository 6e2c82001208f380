// The program's own entry, called by the backend's process entry point once the backend is
// installed (on Windows after DLL loading has been restricted to the system folder).
// Returns the process exit code.
#pragma once
#include <string>
#include <vector>

int ProgramMain();

// Asked by a backend's entry point before it opens the display (Linux), with the command
// line's arguments, the locale's name (e.g. "sq_AL.UTF-8"), the command's name and the
// per-user config folder (where the program keeps its settings): the text to print and end
// with when the arguments ask only for it (the usage), else empty.
std::string ProgramConsoleText(const std::vector<std::string>& Args, const std::string& Locale,
                               const std::string& Program, const std::string& ConfigFolder);
// What to tell the user when no display can be opened: why, and what to do.
std::string ProgramNoDisplayText(const std::string& Locale, const std::string& Program,
                                 const std::string& ConfigFolder);
