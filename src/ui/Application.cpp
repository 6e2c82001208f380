// The application object (main form, run loop, minimize, deferred releases, error report)
// and the report behind the guard every event handler runs in (Guard.h).
#include <algorithm>
#include <exception>

#include "ui/Backend.h"
#include "ui/Forms.h"
#include "ui/Services.h"

namespace ui {

namespace {
// "C:\Programs\Tool.exe" -> "Tool".
std::string FileStem(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}
}  // namespace

TApplication::TApplication() : TComponent(nullptr) { Name = FileStem(ExecutablePath()); }

TApplication::~TApplication() {
  // Forms unregister their releases while they go, so the list must still be here.
  DestroyComponents();
  Releases_.clear();
  MainForm = nullptr;
}

void TApplication::SetTitle(const std::string& t) {
  Title_ = t;
  Backend().WindowSystem->SetApplicationTitle(t);
}

void TApplication::CreateForm(TForm* form) {
  if (!form) return;
  InsertComponent(form);
  if (!MainForm) MainForm = form;
}

void TApplication::Run() {
  if (MainForm && ShowMainForm) MainForm->Show();
  if (!Terminated_) Backend().WindowSystem->RunMessageLoop();
}

void TApplication::Terminate() {
  if (Terminated_) return;
  Terminated_ = true;
  Backend().WindowSystem->QuitMessageLoop();
}

void TApplication::Minimize() {
  if (MainForm) MainForm->SetWindowState(wsMinimized);
  if (OnMinimize) RunGuarded([&] { OnMinimize(this); });
}

void TApplication::HandleInstanceRequest() {
  if (OnInstanceRequest) RunGuarded([&] { OnInstanceRequest(this); });
}

void TApplication::Restore() {
  if (MainForm && MainForm->WindowState() == wsMinimized) MainForm->SetWindowState(wsNormal);
}

void TApplication::HandleTimeChange() {
  if (OnTimeChange) RunGuarded([&] { OnTimeChange(this); });
}

void TApplication::HandleMonitorsChange() {
  if (OnMonitorsChange) RunGuarded([&] { OnMonitorsChange(this); });
}

void TApplication::SetIcon(const TRgba16Image& icon) {
  Backend().WindowSystem->SetApplicationIcon(icon);
}

void TApplication::ShowException(const std::string& message) { ShowError(message, false); }

void TApplication::ShowError(const std::string& message, bool rightToLeft) {
  Backend().WindowSystem->ReportError(message, rightToLeft);
}

void TApplication::ShowMessage(const std::string& message, bool rightToLeft) {
  Backend().WindowSystem->ShowMessage(message, rightToLeft);
}

bool TApplication::Confirm(const std::string& message, const std::string& yes,
                           const std::string& no, bool rightToLeft) {
  return Backend().WindowSystem->Confirm(message, yes, no, rightToLeft);
}

void TApplication::QueueRelease(TForm* form) {
  if (form && std::find(Releases_.begin(), Releases_.end(), form) == Releases_.end())
    Releases_.push_back(form);
}

void TApplication::CancelRelease(TForm* form) {
  Releases_.erase(std::remove(Releases_.begin(), Releases_.end(), form), Releases_.end());
}

void TApplication::ProcessReleases() {
  // One at a time from the front: a destructor may release or cancel other forms.
  while (!Releases_.empty()) {
    TForm* f = Releases_.front();
    Releases_.erase(Releases_.begin());
    delete f;
  }
}

// ---------------------------------------------------------------------------------------

void detail::ReportCurrentException() noexcept {
  try {
    std::string message;
    try {
      throw;
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
      message = "Unknown error";
    }
    if (Application) Application->ShowException(message);
  } catch (...) {
    // The report itself failed: there is nowhere left to tell, and the program goes on.
  }
}

}  // namespace ui
