// Lullwick's start: names the application (before anything native is made, so that its
// windows carry the name), makes the settings window its main form and runs the message
// loop until Quit. The application owns and finally destroys the main form.
#include "app/uMain.h"
#include "ui/Forms.h"
#include "ui/Program.h"

int ProgramMain() {
  ui::Application->Name = "Lullwick";
  ui::Application->SetTitle("Lullwick");
  MainForm = new TMainForm(ui::Application);
  ui::Application->CreateForm(MainForm);
  ui::Application->Run();
  return 0;
}
