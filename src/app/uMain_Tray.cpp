// The notification-area icon and its menu: the window's commands without opening it.
#include "app/uMain.h"

// Must run before RefreshStatus, which uses the icon and these items directly. Clickable items get
// no caption here; RefreshStatus later sets the Pause/Resume text, the enabled states and the
// check marks.
void TMainForm::BuildTray() {
  TrayMenu = new ui::TPopupMenu(this);
  // Appends one entry per call, so the order of the calls below is the order of the menu.
  auto item = [this](ui::TNotifyEvent OnClick) {
    auto* m = new ui::TMenuItem(TrayMenu);
    if (OnClick)
      m->OnClick = std::move(OnClick);
    else
      m->Caption.push_back('-');  // a separator
    TrayMenu->Add(m);
    return m;
  };
  ShowItem = item([this](ui::TObject* S) { ShowClick(S); });
  RhythmItem = item([this](ui::TObject* S) { RhythmClick(S); });
  PauseItem = item([this](ui::TObject* S) { PauseClick(S); });
  PauseHourItem = item([this](ui::TObject* S) { PauseHourClick(S); });
  PauseMorningItem = item([this](ui::TObject* S) { PauseMorningClick(S); });
  BreakNowItem = item([this](ui::TObject* S) { BreakNowClick(S); });
  PostponeItem = item([this](ui::TObject* S) { PostponeClick(S); });
  RestartItem = item([this](ui::TObject* S) { RestartClick(S); });
  item(nullptr);
  HoldItem = item([this](ui::TObject* S) { HoldOptionClick(S); });
  AwayItem = item([this](ui::TObject* S) { AwayOptionClick(S); });
  // The check marks themselves follow HoldWhenBusy and CountTimeAway in Settings_, copied at each
  // RefreshStatus.
  HoldItem->Checkable = AwayItem->Checkable = true;
  item(nullptr);
  SiteItem = item([this](ui::TObject* S) { OpenMakerSite(S); });
  item(nullptr);
  QuitItem = item([this](ui::TObject* S) { QuitClick(S); });

  TrayIcon = new ui::TTrayIcon(this);
  TrayIcon->PopUpMenu = TrayMenu;
  TrayIcon->OnClick = [this](ui::TObject* S) { ShowClick(S); };
  // Stands only until the first RefreshStatus replaces it with a hint for the cycle's state.
  TrayIcon->SetHint("Lullwick");
}
