// The settings record between the file and the controls: read once at start, shown by the
// controls, written whole after every change; and the start-with-system option, whose only
// record is the registry.
#include "app/uMain.h"
#include "app/uSettingsFile.h"
#include "lang/uLang.h"
#include "system/uAutostart.h"
#include "ui/Services.h"

std::string SettingsFileLocation() {
  // Platforms with a config-folder convention keep the file there, Windows below LOCALAPPDATA.
  const std::string config = ui::UserConfigFolder();
  if (!config.empty()) return ConfigSettingsFilePath(config);
  return SettingsFilePathFor(ui::GetEnvironmentVariable("LOCALAPPDATA"), ui::LocalAppDataFolder(),
                             ui::ExecutablePath(), ui::Application->Name);
}

std::string TMainForm::SettingsFilePath() const { return SettingsFileLocation(); }

void TMainForm::LoadSettings() {
  Loading_ = true;
  // Only a missing file is "no settings". One that exists but cannot be read keeps the
  // user's values: the defaults are used, and no save of this run writes over it.
  std::optional<std::string> bytes;
  try {
    bytes = ui::ReadFileBytes(SettingsFilePath());
  } catch (const ui::EFileError& e) {
    UnreadableFile_ = e.Reason();
  }
  Settings_ = ReadSettings(TSettingsFile(bytes.value_or(std::string())));
  CurrentLanguage = Settings_.Language;
  ShowSettings();

  AutostartToggle->SetChecked(IsAutostartEnabled());
  // Points the entry at the executable running now (the program may have been moved).
  if (AutostartToggle->Checked()) (void)SetAutostart(true);

  auto changed = [this](ui::TObject* S) { SettingChanged(S); };
  for (const TStepperField& b : StepperFields_) b.Control->OnChange = changed;
  for (const TToggleField& b : ToggleFields_) b.Control->OnChange = changed;
  AutostartToggle->OnChange = [this](ui::TObject* S) { AutostartChanged(S); };
  LanguageSelector->OnChange = [this](ui::TObject* S) { LanguageChanged(S); };
  Loading_ = false;
}

void TMainForm::ShowSettings() {
  for (const TStepperField& b : StepperFields_) b.Control->SetValue(Settings_.*b.Field);
  for (const TToggleField& b : ToggleFields_) b.Control->SetChecked(Settings_.*b.Field);
}

bool TMainForm::SaveSettings() {
  const std::string path = SettingsFilePath();
  if (UnreadableFile_) {
    ReportSaveFailure(sReadFailed, *UnreadableFile_);
    return false;
  }
  TSettingsFile ini;
  try {
    const std::string folder = FolderOf(path);
    if (!folder.empty()) ui::ForceDirectories(folder);
    // Read again so that what others wrote meanwhile, and every line the program does not
    // know, is kept. A file that cannot be read now is not written over either.
    std::optional<std::string> bytes;
    try {
      bytes = ui::ReadFileBytes(path);
    } catch (const ui::EFileError& e) {
      ReportSaveFailure(sReadFailed, e.Reason());
      return false;
    }
    ini = TSettingsFile(bytes.value_or(std::string()));
    WriteSettings(ini, Settings_);
    // One-step replace: a crash or a failed write leaves the old file whole.
    ui::WriteFileAtomically(path, ini.Text());
  } catch (const ui::EFileError& e) {
    ReportSaveFailure(sSaveFailed, e.Reason());
    return false;
  }
  QuitSaveFailed_ = false;
  return true;
}

void TMainForm::ReportSaveFailure(TStr Message, const std::string& Reason) {
  std::string text = FormatText(Tr(Message), {SettingsFilePath()});
  if (!Reason.empty()) text += "\n\n" + Reason;  // the system's own words, in its language
  ui::Application->ShowError(text, RtlLayout_);
}

void TMainForm::SettingChanged(ui::TObject* Sender) {
  if (Loading_) return;
  for (const TStepperField& b : StepperFields_)
    if (b.Control == Sender) Settings_.*b.Field = b.Control->Value();
  for (const TToggleField& b : ToggleFields_)
    if (b.Control == Sender) Settings_.*b.Field = b.Control->Checked();
  // The change takes effect whole before the save, which may fail and report it.
  if (Sender == FocusStepper) FocusTimeChanged();
  RefreshStatus();
  SaveSettings();
}

void TMainForm::ChangeSettings(const TSettings& Next) {
  if (Loading_ || Next == Settings_) return;
  const TSettings before = Settings_;
  Settings_ = Next;
  ShowSettings();  // this window's controls show the record too (raising no change here)
  RhythmChanged(before);
  RefreshStatus();
  SaveSettings();
}

void TMainForm::LanguageChanged(ui::TObject*) {
  if (Loading_) return;
  const TSettingRow& row = SettingRowOf(&TSettings::Language);
  SetSettingValue(row, Settings_, ClampToRow(row, LanguageSelector->ItemIndex()));
  CurrentLanguage = Settings_.Language;
  // Every text and the mirroring first, so a failed save reports in the new language.
  ApplyLanguage();
  SaveSettings();
}

void TMainForm::AutostartChanged(ui::TObject*) {
  if (Loading_) return;
  if (SetAutostart(AutostartToggle->Checked())) return;
  AutostartToggle->SetChecked(IsAutostartEnabled());
  // No display time of its own: the tray icon keeps the one it has.
  TrayIcon->BalloonTitle = Tr(sAppTitle);
  TrayIcon->BalloonHint = Tr(sAutostartFailed);
  TrayIcon->ShowBalloonHint();
}
