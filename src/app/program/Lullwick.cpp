// Lullwick's start: names the application (before anything native is made, so that its
// windows carry the name), makes sure it is the only copy of the session, makes the
// settings window its main form and runs the message loop until Quit. The application owns
// and finally destroys the main form.
#include <cstdio>

#include "app/uConsole.h"
#include "app/uInstance.h"
#include "app/uMain.h"
#include "app/uSettingsFile.h"
#include "ui/Forms.h"
#include "ui/Program.h"
#include "ui/Services.h"

int ProgramMain() {
  ui::Application->Name = "Lullwick";
  ui::Application->SetTitle("Lullwick");
  if (!StartAsOnlyCopy(ui::CommandLineArgs())) return 0;
  MainForm = new TMainForm(ui::Application);
  ui::Application->CreateForm(MainForm);
  ui::Application->Run();
  return 0;
}

namespace {

// The console speaks the language chosen in the settings file. No backend is installed this
// early (there may be no display to install it on), so the file is read with the standard
// library; a file that cannot be read counts as none.
TLang ConsoleLanguageFor(const std::string& Locale, const std::string& ConfigFolder) {
  std::string text;
  if (!ConfigFolder.empty()) {
    // C stdio rather than a file stream: a stream would link the standard library's whole
    // locale machinery into the executable (about 700 KB of code in the Windows build).
    if (std::FILE* file = std::fopen(ConfigSettingsFilePath(ConfigFolder).c_str(), "rb")) {
      char chunk[4096];
      for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
      std::fclose(file);
    }
  }
  return ConsoleLanguage(Locale, text);
}

}  // namespace

std::string ProgramConsoleText(const std::vector<std::string>& Args, const std::string& Locale,
                               const std::string& Program, const std::string& ConfigFolder) {
  if (!IsHelpAsked(Args)) return {};
  return UsageText(Args, ConsoleLanguageFor(Locale, ConfigFolder), Program);
}

std::string ProgramNoDisplayText(const std::string& Locale, const std::string& Program,
                                 const std::string& ConfigFolder) {
  return NoDisplayText(ConsoleLanguageFor(Locale, ConfigFolder), Program);
}
