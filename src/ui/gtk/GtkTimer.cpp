// A GLib timeout per running timer. A tick may stop, restart or destroy its own timer: the
// callback touches nothing of this object after the handler has run.
#include "ui/gtk/GtkTimer.h"

#include "ui/ExtCtrls.h"
#include "ui/gtk/GtkGuard.h"
#include "ui/gtk/GtkWindowSystem.h"

namespace ui::gtk {

TGtkTimer::TGtkTimer(TTimer& Timer) : timer_(Timer) { Gtk().AddTimer(this); }

TGtkTimer::~TGtkTimer() {
  Stop();
  Gtk().RemoveTimer(this);
}

void TGtkTimer::Start(uint32_t IntervalMs) {
  Stop();
  interval_ = IntervalMs > 0 ? IntervalMs : 1;
  // A timer that may come a second late keeps to whole seconds, where GLib wakes every
  // program of the session together: it fires within the second after the whole seconds
  // of the interval.
  if (tolerance_ >= 1000 && interval_ >= 1000)
    source_ = g_timeout_add_seconds(interval_ / 1000, GuardedOr<&TGtkTimer::Callback, G_SOURCE_CONTINUE>, this);
  else
    source_ = g_timeout_add(interval_, GuardedOr<&TGtkTimer::Callback, G_SOURCE_CONTINUE>, this);
}

void TGtkTimer::Stop() {
  if (source_) g_source_remove(source_);
  source_ = 0;
}

void TGtkTimer::TickNow() {
  if (!source_) return;
  Start(interval_);
  timer_.HandleTick();
}

gboolean TGtkTimer::Callback(gpointer Self) {
  static_cast<TGtkTimer*>(Self)->timer_.HandleTick();
  // Returning "continue" for a source the tick removed (Stop, a restart, the timer's end)
  // is harmless: GLib no longer runs it.
  return G_SOURCE_CONTINUE;
}

}  // namespace ui::gtk
