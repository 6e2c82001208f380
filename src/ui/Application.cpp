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
std::string FileStem(const std::string& Path) {
  const size_t slash = Path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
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

void TApplication::SetTitle(const std::string& T) {
  Title_ = T;
  Backend().WindowSystem->SetApplicationTitle(T);
}

void TApplication::CreateForm(TForm* Form) {
  if (!Form) return;
  InsertComponent(Form);
  if (!MainForm) MainForm = Form;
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

void TApplication::SetIcon(const TRgba16Image& Icon) {
  Backend().WindowSystem->SetApplicationIcon(Icon);
}

void TApplication::ShowException(const std::string& Message) { ShowError(Message, false); }

void TApplication::ShowError(const std::string& Message, bool RightToLeft) {
  Backend().WindowSystem->ReportError(Message, RightToLeft);
}

void TApplication::ShowMessage(const std::string& Message, bool RightToLeft) {
  Backend().WindowSystem->ShowMessage(Message, RightToLeft);
}

bool TApplication::Confirm(const std::string& Message, const std::string& Yes,
                           const std::string& No, bool RightToLeft) {
  return Backend().WindowSystem->Confirm(Message, Yes, No, RightToLeft);
}

void TApplication::QueueRelease(TForm* Form) {
  if (Form && std::find(Releases_.begin(), Releases_.end(), Form) == Releases_.end())
    Releases_.push_back(Form);
}

void TApplication::CancelRelease(TForm* Form) {
  Releases_.erase(std::remove(Releases_.begin(), Releases_.end(), Form), Releases_.end());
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
