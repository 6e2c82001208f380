// Reading the settings file into the controls once at start, writing it whole after every
// change, and the start-with-system option, whose only record is the registry.
#include "app/uMain.h"
#include "app/uSettingsFile.h"
#include "lang/uLang.h"
#include "system/uAutostart.h"
#include "ui/Services.h"

std::string TMainForm::SettingsFilePath() const {
  // Platforms with a config-folder convention keep the file there, Windows below LOCALAPPDATA.
  const std::string config = ui::UserConfigFolder();
  if (!config.empty()) return ConfigSettingsFilePath(config);
  return SettingsFilePathFor(ui::GetEnvironmentVariable("LOCALAPPDATA"), ui::LocalAppDataFolder(),
                             ui::ExecutablePath(), ui::Application->Name);
}

void TMainForm::LoadSettings() {
  Loading = true;
  const std::optional<std::string> bytes = ui::ReadFileBytes(SettingsFilePath());
  const TSettingsFile ini(bytes ? *bytes : std::string());

  FocusStepper->SetValue(ReadIntegerSetting(ini.ReadString("Timer", "WorkMinutes"), 40));
  BreakStepper->SetValue(ReadIntegerSetting(ini.ReadString("Timer", "BreakMinutes"), 5));
  HeadsUpStepper->SetValue(ReadIntegerSetting(ini.ReadString("Timer", "WarnSeconds"), 60));
  AllowSkipToggle->SetChecked(ReadBoolSetting(ini.ReadString("Timer", "AllowSkip"), false));
  SoundToggle->SetChecked(ReadBoolSetting(ini.ReadString("Timer", "Sound"), true));
  MinToTrayToggle->SetChecked(ReadBoolSetting(ini.ReadString("Window", "MinimizeToTray"), true));
  TrayTipShown = ReadBoolSetting(ini.ReadString("Window", "TrayTipShown"), false);
  const std::string code = ini.ReadString("Window", "Language").value_or("en");
  CurrentLanguage = TLang(LanguageFromCode(code));

  AutostartToggle->SetChecked(IsAutostartEnabled());
  // Points the entry at the executable running now (the program may have been moved).
  if (AutostartToggle->Checked()) (void)SetAutostart(true);

  auto changed = [this](ui::TObject* s) { SettingChanged(s); };
  FocusStepper->OnChange = changed;
  BreakStepper->OnChange = changed;
  HeadsUpStepper->OnChange = changed;
  AllowSkipToggle->OnChange = changed;
  SoundToggle->OnChange = changed;
  MinToTrayToggle->OnChange = changed;
  AutostartToggle->OnChange = [this](ui::TObject* s) { AutostartChanged(s); };
  LanguageSelector->OnChange = [this](ui::TObject* s) { LanguageChanged(s); };
  Loading = false;
}

void TMainForm::SaveSettings() {
  const std::string path = SettingsFilePath();
  const std::string folder = FolderOf(path);
  if (!folder.empty()) ui::ForceDirectories(folder);
  const std::optional<std::string> bytes = ui::ReadFileBytes(path);
  TSettingsFile ini(bytes ? *bytes : std::string());
  auto flag = [](bool on) { return on ? "1" : "0"; };
  ini.WriteString("Timer", "WorkMinutes", std::to_string(FocusStepper->Value()));
  ini.WriteString("Timer", "BreakMinutes", std::to_string(BreakStepper->Value()));
  ini.WriteString("Timer", "WarnSeconds", std::to_string(HeadsUpStepper->Value()));
  ini.WriteString("Timer", "AllowSkip", flag(AllowSkipToggle->Checked()));
  ini.WriteString("Timer", "Sound", flag(SoundToggle->Checked()));
  ini.WriteString("Window", "MinimizeToTray", flag(MinToTrayToggle->Checked()));
  ini.WriteString("Window", "TrayTipShown", flag(TrayTipShown));
  ini.WriteString("Window", "Language", LanguageCodes[CurrentLanguage]);
  // One-step replace: a crash or a failed write leaves the old file whole. A failure
  // throws out of the handler to the application's error report.
  ui::WriteFileAtomically(path, ini.Text());
}

void TMainForm::SettingChanged(ui::TObject* Sender) {
  if (Loading) return;
  SaveSettings();
  if (Sender == FocusStepper) {
    if (State == tsWorking)
      StartWork();
    else if (State == tsPaused)
      PausedLeft = WorkSeconds();
  }
  RefreshStatus();
}

void TMainForm::LanguageChanged(ui::TObject*) {
  if (Loading) return;
  int32_t index = LanguageSelector->ItemIndex();
  if (index < 0) index = 0;
  if (index > 2) index = 2;
  CurrentLanguage = TLang(index);
  SaveSettings();
  ApplyLanguage();
}

void TMainForm::AutostartChanged(ui::TObject*) {
  if (Loading) return;
  if (SetAutostart(AutostartToggle->Checked())) return;
  AutostartToggle->SetChecked(IsAutostartEnabled());
  // No display time of its own: the tray icon keeps the one it has.
  TrayIcon->BalloonTitle = Tr(sAppTitle);
  TrayIcon->BalloonHint = Tr(sAutostartFailed);
  TrayIcon->ShowBalloonHint();
}
