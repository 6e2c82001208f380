// Lullwick's start: names the application (before anything native is made, so that its
// windows carry the name), makes sure it is the only copy of the session, makes the
// settings window its main form and runs the message loop until Quit. The application owns
// and finally destroys the main form.
#include "app/uConsole.h"
#include "app/uInstance.h"
#include "app/uMain.h"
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

std::string ProgramConsoleText(const std::vector<std::string>& Args, const std::string& Locale,
                               const std::string& Program) {
  return UsageText(Args, Locale, Program);
}

std::string ProgramNoDisplayText(const std::string& Locale, const std::string& Program) {
  return NoDisplayText(Locale, Program);
}
