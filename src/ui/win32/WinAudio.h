// The microphone as Windows' audio stack sees it: the capture sessions of every active
// capture endpoint (Core Audio), watched by the session notifications while open.
#pragma once
#include <memory>
#include <string>

#include "ui/Services.h"

namespace ui::win32 {

// Logs a source's failure to the debugger's log (and stderr where there is one), once until
// the source works again; logged is the source's flag.
void LogSourceFailure(bool& Logged, const std::string& What);

class TCaptureSessions {
 public:
  TCaptureSessions();
  ~TCaptureSessions();
  TCaptureSessions(const TCaptureSessions&) = delete;
  TCaptureSessions& operator=(const TCaptureSessions&) = delete;

  // Another process has an active session on an active capture endpoint; Program: the
  // session's display name, else the process's file description, else its executable's
  // name. Opens the endpoints at the first question; read again when a notification says a
  // session came or changed state, and at most every few seconds besides.
  TActivity Microphone();
  // Unregisters every notification and lets the endpoints go.
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui::win32
