// The probe: one run of the toolkit's native parts driven from outside. Its command line is
// the report's path; the report (key=value lines, rewritten after every event) tells the
// harness what the program saw: monitors and window bounds, keys, filtered keys, clicks, ticks.
//
// Keys on the main window: C opens one borderless topmost cover per monitor and installs a
// keyboard filter that swallows both Windows keys; Esc on a cover closes the covers and
// removes the filter; Alt+F4 is consumed (the window must stay); Q closes the program.
// With a second argument "--fullscreen" the probe also opens an ordinary borderless window
// over the whole first monitor, as a video player or a slideshow does ("Lullwick Probe Full
// Screen"); Esc on it closes it.
#include <cstdio>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/Program.h"
#include "ui/Services.h"

using namespace ui;

namespace {


// The blitted pattern: four 16 x 16 quadrants with these colours, at kPatternOrigin.
constexpr TPoint kPatternOrigin{16, 16};
constexpr uint8_t kQuadrants[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0x12, 0x34, 0x56}};
constexpr TColor kCoverColors[2] = {HexColor(0x203040), HexColor(0x405020)};

std::string RectText(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}

struct TReport {
  std::string path;
  std::map<std::string, std::string> values;
  void Set(const std::string& key, const std::string& value) {
    values[key] = value;
    Flush();
  }
  void Append(const std::string& key, const std::string& value) {
    std::string& v = values[key];
    if (!v.empty()) v += ' ';
    v += value;
    Flush();
  }
  void Flush() {
    if (path.empty()) return;
    std::string text;
    for (auto& [k, v] : values) text += k + "=" + v + "\n";
    WriteFileAtomically(path, text);
  }
};
TReport Report;

TKeyFilterHandle Filter = 0;

// Reports every event it hears (a press and a release each): the probe may allocate and
// write a file here, which a real filter never would.
bool ProbeFilter(TKey key, bool, bool) noexcept {
  const bool swallow = key == kKeyLeftWin || key == kKeyRightWin;
  try {
    char item[32];
    std::snprintf(item, sizeof item, "%02X:%s", unsigned(key), swallow ? "swallowed" : "passed");
    Report.Append("hook", item);
  } catch (...) {
  }
  return swallow;
}

// A windowless control that counts what reaches it.
class TProbeBox : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int clicks = 0;
  void Click() override {
    ++clicks;
    Report.Set("clicks", std::to_string(clicks));
  }
  void MouseEnter() override { Report.Append("box_mouse", "enter"); }
  void MouseLeave() override { Report.Append("box_mouse", "leave"); }
  void Paint() override {
    TCanvas& c = Canvas();
    c.Brush.Color = HexColor(0x14B8A6);
    c.Pen.Color = HexColor(0xFFFFFF);
    c.Rectangle(ClientRect());
  }
};

class TProbeForm : public TForm {
 public:
  explicit TProbeForm(TComponent* owner) : TForm(owner) {
    SetCaption("Lullwick Probe");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetPosition(poScreenCenter);
    SetColor(HexColor(0x0F172A));
    SetDoubleBuffered(true);
    SetClientSize(480, 300);
    OnPaint = [this](TObject*) { PaintPattern(); };
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { MainKey(key, shift); };
    OnCloseQuery = [](TObject*, bool& canClose) {
      Report.Append("closequery", "1");
      canClose = true;
    };

    arabic = new TLabel(this);
    arabic->SetParent(this);
    arabic->SetBounds(16, 64, 448, 48);
    arabic->Font.Height = 32;
    arabic->Font.Quality = fqAntialiased;
    arabic->Font.Color = HexColor(0xFFFFFF);
    arabic->ParentFont = false;
    arabic->Alignment = taRightJustify;
    arabic->BiDiMode = bdRightToLeft;
    arabic->SetCaption("حان وقت الاستراحة");

    latin = new TLabel(this);
    latin->SetParent(this);
    latin->SetBounds(16, 120, 448, 40);
    latin->Font.Height = 28;
    latin->Font.Quality = fqAntialiased;
    latin->Font.Color = HexColor(0xE2E8F0);
    latin->ParentFont = false;
    latin->SetCaption("Anti-aliased text 0123");

    box = new TProbeBox(this);
    box->SetParent(this);
    box->SetBounds(16, 200, 120, 60);
    box->Cursor = crHandPoint;
    box->Hint = "Probe box";
    box->ShowHint = true;

    timer = new TTimer(this);
    timer->SetInterval(50);
    timer->OnTimer = [this](TObject*) { Tick(); };

    menu = new TPopupMenu(this);
    auto* item = new TMenuItem(this);
    item->Caption = "Probe item";
    item->OnClick = [](TObject*) { Report.Append("menu", "item"); };
    menu->Add(item);
    auto* separator = new TMenuItem(this);
    separator->Caption.assign(1, '-');  // "-": a separator
    menu->Add(separator);
    auto* disabled = new TMenuItem(this);
    disabled->Caption = "Disabled item";
    disabled->Enabled = false;
    disabled->OnClick = [](TObject*) { Report.Append("menu", "disabled"); };
    menu->Add(disabled);

    tray = new TTrayIcon(this);
    TRgba16Image icon;
    icon.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        uint16_t* p = icon.Pixel(x, y);
        p[0] = 0x1414; p[1] = 0xB8B8; p[2] = 0xA6A6; p[3] = 0xFFFF;
      }
    SetIcon(icon);
    tray->SetIcon(icon);
    tray->SetHint("Lullwick Probe");
    tray->PopUpMenu = menu;
    tray->OnClick = [](TObject*) { Report.Append("tray", "click"); };
    tray->SetVisible(true);
    tray->BalloonTitle = "Lullwick Probe";
    tray->BalloonHint = "Balloon text";
    tray->BalloonTimeout = 2000;
    tray->ShowBalloonHint();
  }

  void OpenFullScreen() {
    const std::vector<TMonitor> mons = Screen->Monitors();
    if (mons.empty()) return;
    auto* f = new TForm(this);
    f->SetCaption("Lullwick Probe Full Screen");
    f->SetBorderStyle(bsNone);
    f->SetColor(kCoverColors[1]);
    f->SetBoundsRect(mons[0].BoundsRect);
    f->OnKeyDown = [f](TObject*, TKey& key, TShiftState) {
      if (key != kKeyEscape) return;
      key = kKeyNone;
      f->Hide();
      f->Release();
      Report.Set("fullscreen", "closed");
    };
    f->Show();
    f->BringToFront();
    Report.Set("fullscreen", RectText(f->BoundsRect()));
  }

  void ReportStart() {
    Report.Set("ppi", std::to_string(Screen->PixelsPerInch()));
    std::vector<TMonitor> mons = Screen->Monitors();
    Report.Set("monitors", std::to_string(mons.size()));
    for (size_t i = 0; i < mons.size(); ++i) {
      Report.Set("monitor" + std::to_string(i), RectText(mons[i].BoundsRect) + " work=" +
                                                    RectText(mons[i].WorkareaRect) + " primary=" +
                                                    (mons[i].Primary ? "1" : "0"));
    }
    Report.Set("main_bounds", RectText(BoundsRect()));
    Report.Set("main_client", std::to_string(ClientWidth()) + "x" + std::to_string(ClientHeight()));
    // Measured with the label's font: the harness compares it with the drawn ink.
    TCanvas& measure = Canvas();
    measure.Font = arabic->Font;
    Report.Set("arabic_width", std::to_string(measure.TextWidth(arabic->Caption())));
    measure.Font = latin->Font;
    Report.Set("latin_width", std::to_string(measure.TextWidth(latin->Caption())));
    Report.Set("started", "1");
  }

 private:
  void PaintPattern() {
    std::vector<uint8_t> px(32 * 32 * 4, 0x77);  // the fourth byte must not matter
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint8_t* q = kQuadrants[(y / 16) * 2 + x / 16];
        uint8_t* d = &px[size_t(y * 32 + x) * 4];
        d[0] = q[2]; d[1] = q[1]; d[2] = q[0];
      }
    Canvas().DrawPixels(kPatternOrigin.X, kPatternOrigin.Y, 32, 32, px.data(), 32 * 4);
  }

  void MainKey(TKey& key, TShiftState shift) {
    Report.Append("main_keys", std::to_string(key) + ((shift & ssAlt) ? "+alt" : ""));
    if (key == kKeyF4 && (shift & ssAlt)) {
      key = kKeyNone;  // consumed: the window must not close
    } else if (key == 'C') {
      OpenCovers();
    } else if (key == 'Q') {
      Close();
    }
  }

  void OpenCovers() {
    if (!covers.empty()) return;
    std::vector<TMonitor> mons = Screen->Monitors();
    for (size_t i = 0; i < mons.size(); ++i) {
      auto* f = new TForm(this);
      f->SetCaption("Lullwick Probe Cover " + std::to_string(i));
      f->SetBorderStyle(bsNone);
      f->SetFormStyle(fsSystemStayOnTop);
      f->SetShowInTaskBar(stNever);
      f->SetColor(kCoverColors[i % 2]);
      f->SetDoubleBuffered(true);
      f->SetBoundsRect(mons[i].BoundsRect);
      f->OnKeyDown = [this](TObject*, TKey& key, TShiftState) { CoverKey(key); };
      f->Show();
      covers.push_back(f);
      Report.Set("cover" + std::to_string(i), RectText(f->BoundsRect()));
    }
    covers.front()->ShowOnTop();
    Filter = InstallKeyFilter(&ProbeFilter);
    Report.Set("hook_installed", Filter ? "1" : "0");
  }

  void CoverKey(TKey& key) {
    Report.Append("cover_keys", std::to_string(key));
    if (key != kKeyEscape) return;
    key = kKeyNone;
    if (Filter) RemoveKeyFilter(Filter);
    Filter = 0;
    for (TForm* f : covers) {
      f->Hide();
      f->Release();  // we are inside one of their key handlers
    }

    covers.clear();
    Report.Set("covers_closed", "1");
  }

  void Tick() {
    ++ticks;
    if (ticks == 5) timer->SetInterval(100);  // a running timer takes a new interval
    if (ticks % 5 == 0) Report.Set("ticks", std::to_string(ticks));
  }

  TLabel* arabic = nullptr;
  TLabel* latin = nullptr;
  TProbeBox* box = nullptr;
  TTimer* timer = nullptr;
  TPopupMenu* menu = nullptr;
  TTrayIcon* tray = nullptr;
  std::vector<TForm*> covers;  // not owned: this form owns them
  int ticks = 0;
};

// The services, each reported as what it returned.
void ReportServices() {
  Report.Set("exe", ExecutablePath());
  Report.Set("localappdata", LocalAppDataFolder());
  Report.Set("env_probe", GetEnvironmentVariable("LULLWICK_PROBE_ENV"));
  Report.Set("env_missing", GetEnvironmentVariable("LULLWICK_PROBE_UNSET") .empty() ? "empty" : "set");
  std::vector<std::string> args = CommandLineArgs();
  Report.Set("args", std::to_string(args.size()) + (args.size() > 1 ? " " + args[1] : ""));

  std::string folder = LocalAppDataFolder() + "\\LullwickProbe\\a\\b";
  std::string file = folder + "\\data.bin";
  std::string bytes("line one\r\n\0binary\xff", 18);
  try {
    ForceDirectories(folder);
    WriteFileAtomically(file, "old");
    WriteFileAtomically(file, bytes);
    std::optional<std::string> back = ReadFileBytes(file);
    Report.Set("file_roundtrip", back && *back == bytes ? "1" : "0");
  } catch (const EFileError& e) {
    Report.Set("file_roundtrip", std::string("error ") + e.what());
  }
  Report.Set("file_missing", ReadFileBytes(folder + "\\none.bin") ? "read" : "none");
  try {
    Report.Set("file_folder_read", ReadFileBytes(folder) ? "read" : "none");
  } catch (const EFileError& e) {
    Report.Set("file_folder_read", e.Reason().empty() ? "EFileError without a reason" : "EFileError");
  }
  try {
    WriteFileAtomically(folder + "\\no-such-folder\\x.bin", "x");
    Report.Set("file_bad_folder", "written");
  } catch (const EFileError& e) {
    Report.Set("file_bad_folder", std::string("EFileError ") + e.what());
  }

  TRegistry reg;
  std::string key = "Software\\LullwickProbe";
  Report.Set("reg_open_missing", reg.OpenKeyReadOnly(key) ? "1" : "0");
  bool created = reg.OpenKey(key, true);
  reg.WriteString("Name", "value \xd8\xad");  // an Arabic letter: UTF-8 through UTF-16
  std::optional<std::string> read = reg.ReadString("Name");
  Report.Set("reg", std::string(created ? "created" : "refused") + " " +
                        (read && *read == "value \xd8\xad" ? "read" : "lost") + " " +
                        (reg.DeleteValue("Name") ? "deleted" : "kept") + " " +
                        (reg.ValueExists("Name") ? "exists" : "gone") + " " +
                        (reg.DeleteValue("Name") ? "deleted-again" : "failed-again"));
  reg.CloseKey();

  Report.Set("open_url_rejects", !OpenURL("C:\\windows\\system32\\calc.exe") &&
                                         !OpenURL("file:///C:/windows") ? "1" : "0");
  TDateTime now = Now();
  Report.Set("now_plausible", now > 46000 && now < 80000 ? "1" : "0");  // years 2025 to 2119
}

}  // namespace

int ProgramMain() {
  std::vector<std::string> args = CommandLineArgs();
  if (!args.empty()) Report.path = args[0];
  Application->Name = "LullwickProbe";
  Application->SetTitle("Lullwick Probe");
  auto* form = new TProbeForm(Application);
  Application->CreateForm(form);
  form->Show();
  if (args.size() > 1 && args[1] == "--fullscreen") form->OpenFullScreen();
  ReportServices();
  form->ReportStart();
  Application->Run();
  if (Filter) RemoveKeyFilter(Filter);
  Report.Set("exited", "1");
  return 0;
}
