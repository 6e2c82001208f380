// A user's session with the settings window on the headless toolkit: a private settings
// folder, the command line, monitors and pixel density set before the window is made, and
// small helpers to read the file and drive time.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/uMain.h"
#include "lang/uLang.h"
#include "ui/Services.h"
#include "ui/headless/Headless.h"

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    char tmpl[] = "/tmp/lw-app-XXXXXX";
    dir_ = mkdtemp(tmpl);
    session.SetEnv("LOCALAPPDATA", dir_);
    session.SetExecutablePath("C:\\Program Files\\Lullwick\\Lullwick.exe");
    CurrentLanguage = lgEnglish;
  }
  ~AppTest() override {
    CurrentLanguage = lgEnglish;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The program's start sequence, as the entry point runs it.
  TMainForm& Start(const std::vector<std::string>& args = {}) {
    session.SetCommandLine(args);
    ui::Application->Name = "Lullwick";
    ui::Application->SetTitle("Lullwick");
    form = new TMainForm(ui::Application);
    ui::Application->CreateForm(form);
    ui::Application->Run();
    return *form;
  }

  std::string CfgFile() const { return dir_ + "/Lullwick/Lullwick.cfg"; }
  bool CfgExists() const { return std::filesystem::exists(CfgFile()); }
  void WriteCfg(const std::string& text) {
    std::filesystem::create_directories(dir_ + "/Lullwick");
    std::ofstream(CfgFile(), std::ios::binary) << text;
  }
  std::string ReadCfg() const {
    std::ifstream in(CfgFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> CfgLines() const {
    std::vector<std::string> lines;
    std::string text = ReadCfg(), line;
    size_t start = 0;
    while (start < text.size()) {
      size_t nl = text.find("\r\n", start);
      if (nl == std::string::npos) nl = text.size();
      lines.push_back(text.substr(start, nl - start));
      start = nl + 2;
    }
    return lines;
  }

  // A click in the middle of a control (in a stepper: on its value, between the buttons).
  void ClickOn(const ui::TControl* c) {
    const ui::TRect r = c->BoundsRect();
    session.Click(*form, {r.Left + r.Width() / 2, r.Top + r.Height() / 2});
  }

  // The tray menu item chosen as the user would: found where it now stands in the menu.
  void Choose(const ui::TMenuItem* item) {
    const auto& items = session.Tray()->PopUpMenu->Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == item) session.ChooseTrayMenuItem(int(i));
  }

  // Runs virtual time on in whole ticks.
  void Seconds(double s) { session.Advance(uint32_t(s * 1000)); }
  ui::headless::TWindowInfo Info() const { return session.Info(*form); }

  const std::string& Dir() const { return dir_; }

  ui::headless::Session session;
  TMainForm* form = nullptr;  // owned by the application

 private:
  std::string dir_;
};

// An ASCII text as UTF-16 with its byte-order mark, as Notepad saves "Unicode".
inline std::string Utf16Le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

inline const char* const kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
