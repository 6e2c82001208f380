// The one guard every event handler and every native callback runs in: an exception that
// escapes goes to the application's error report and the program goes on.
#pragma once

namespace ui {

namespace detail {
// Inside a catch block: hands the exception being handled to Application->ShowException
// ("Unknown error" for one that is not a std::exception). A failing report is dropped.
// (Defined with the application object, in Application.cpp.)
void ReportCurrentException() noexcept;
}  // namespace detail

// Runs Action; an exception that escapes it goes to Application->ShowException and the
// program goes on. Every event handler the toolkit calls runs inside this guard, and so
// does every message a backend receives from the system. Returns false when Action failed.
template <class Fn>
bool RunGuarded(Fn&& Action) noexcept {
  try {
    Action();
    return true;
  } catch (...) {
    detail::ReportCurrentException();
    return false;
  }
}

}  // namespace ui
