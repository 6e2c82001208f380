// The context sources that tell a call or a quiet hour on Linux: the sound server's
// recording streams (GtkAudio.cpp), the cameras other processes hold open (GtkCamera.cpp),
// and the desktop's do-not-disturb and idle inhibitors (GtkDesktopQuiet.cpp). Each is read
// only when asked (a break falls due, or is held), answers from a reading at most a second
// or so old, holds nothing open between rounds once told to close, and answers a failure
// as nothing going on, logged once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/Services.h"

namespace ui::gtk {

// Logs a source's failure on stderr, once until the source works again (logged is its flag).
void LogSourceFailure(bool& Logged, const std::string& What);
uint64_t SourceClockMs();  // monotonic milliseconds

// The sound server (PulseAudio, or PipeWire's pulse server) through libpulse, on a private,
// non-threaded main loop that runs only inside a question: no thread, no timer, no file
// descriptor in the program's main loop. The connection is made at the first question,
// kept while questions come, and closed by Close.
class TSoundServerWatch {
 public:
  TSoundServerWatch();
  ~TSoundServerWatch();
  TSoundServerWatch(const TSoundServerWatch&) = delete;
  TSoundServerWatch& operator=(const TSoundServerWatch&) = delete;

  // Another client records from a source that is not a monitor, its stream not corked;
  // Program: the stream's (else its client's) application.name, else the process binary.
  TActivity Microphone();
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Another process of the user holds a video capture device (/dev/video*) open; Program:
// that process's command name. Reads /proc; at most every few seconds.
class TCameraWatch {
 public:
  TActivity Camera();

 private:
  TActivity last_;
  uint64_t readAt_ = 0;
  bool read_ = false;
  bool logged_ = false;
};

// The desktop's do-not-disturb (GNOME's notification banners off, the notification
// server's Inhibited property, Xfce's notifyd do-not-disturb) and the session manager's
// idle inhibitors (GNOME's session manager, and org.freedesktop.PowerManagement.Inhibit
// where a power manager offers it), over the session bus with short timeouts.
class TDesktopQuiet {
 public:
  TDesktopQuiet();
  ~TDesktopQuiet();
  TDesktopQuiet(const TDesktopQuiet&) = delete;
  TDesktopQuiet& operator=(const TDesktopQuiet&) = delete;

  TActivity DoNotDisturb();
  TActivity IdleInhibit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui::gtk
