// The single-copy rule at start-up.
#include "app/uInstance.h"

#include "app/uMain.h"
#include "app/uSettings.h"
#include "app/uSettingsFile.h"
#include "app/uSwitches.h"
#include "lang/uLang.h"
#include "ui/Forms.h"
#include "ui/Services.h"

TStartAction StartActionFor(bool OnlyCopy, bool Demo, bool Minimized) {
  if (OnlyCopy) return saRun;
  if (Demo) return saExplainDemo;
  return Minimized ? saEnd : saShowFirst;
}

namespace {
// The interface language the user chose, as the settings file says; English when it
// cannot be read. Reading never writes.
TLang StoredLanguage() {
  const std::string path = SettingsFileLocation();
  try {
    return ReadSettings(TSettingsFile(ui::ReadFileBytes(path).value_or(std::string()))).Language;
  } catch (const ui::EFileError&) {
    return lgEnglish;
  }
}
}  // namespace

bool StartAsOnlyCopy(const std::vector<std::string>& Args) {
  const std::string& name = ui::Application->Name;
  switch (StartActionFor(ui::ClaimSingleInstance(name), HasSwitch(Args, "demo"),
                         HasSwitch(Args, "minimized"))) {
    case saRun: return true;
    case saShowFirst:
      // Not reached (a copy still starting, or hung): this one ends all the same, as a
      // second cycle would overwrite the first one's settings.
      (void)ui::SignalFirstInstance(name);
      return false;
    case saEnd: return false;
    case saExplainDemo:
      CurrentLanguage = StoredLanguage();
      ui::Application->SetTitle(Tr(sAppTitle));
      ui::Application->ShowMessage(Tr(sAlreadyRunning), IsRightToLeft());
      return false;
  }
  return false;
}
