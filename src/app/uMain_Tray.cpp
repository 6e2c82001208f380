// The notification-area icon and its menu: the window's commands without opening it.
#include "app/uMain.h"

void TMainForm::BuildTray() {
  TrayMenu = new ui::TPopupMenu(this);
  auto item = [this](ui::TNotifyEvent onClick) {
    auto* m = new ui::TMenuItem(TrayMenu);
    if (onClick)
      m->OnClick = std::move(onClick);
    else
      m->Caption.push_back('-');  // a separator
    TrayMenu->Add(m);
    return m;
  };
  ShowItem = item([this](ui::TObject* s) { ShowClick(s); });
  RhythmItem = item([this](ui::TObject* s) { RhythmClick(s); });
  PauseItem = item([this](ui::TObject* s) { PauseClick(s); });
  PauseHourItem = item([this](ui::TObject* s) { PauseHourClick(s); });
  PauseMorningItem = item([this](ui::TObject* s) { PauseMorningClick(s); });
  BreakNowItem = item([this](ui::TObject* s) { BreakNowClick(s); });
  PostponeItem = item([this](ui::TObject* s) { PostponeClick(s); });
  RestartItem = item([this](ui::TObject* s) { RestartClick(s); });
  item(nullptr);
  HoldItem = item([this](ui::TObject* s) { HoldOptionClick(s); });
  AwayItem = item([this](ui::TObject* s) { AwayOptionClick(s); });
  HoldItem->Checkable = AwayItem->Checkable = true;
  item(nullptr);
  SiteItem = item([this](ui::TObject* s) { OpenMakerSite(s); });
  item(nullptr);
  QuitItem = item([this](ui::TObject* s) { QuitClick(s); });

  TrayIcon = new ui::TTrayIcon(this);
  TrayIcon->PopUpMenu = TrayMenu;
  TrayIcon->OnClick = [this](ui::TObject* s) { ShowClick(s); };
  TrayIcon->SetHint("Lullwick");
}
