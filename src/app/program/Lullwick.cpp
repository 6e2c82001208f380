// Lullwick's start: until the settings window exists this opens nothing and exits.
#include "ui/Program.h"

int ProgramMain() { return 0; }
