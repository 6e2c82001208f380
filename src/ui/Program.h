// The program's own entry, called by the backend's process entry point once the backend is
// installed (on Windows after DLL loading has been restricted to the system folder).
// Returns the process exit code.
#pragma once
int ProgramMain();
