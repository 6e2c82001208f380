// Timers on the GLib main loop.
#pragma once
#include <glib.h>

#include "ui/BackendWindows.h"

namespace ui::gtk {

class TGtkTimer : public ITimerImpl {
 public:
  explicit TGtkTimer(TTimer& Timer);
  ~TGtkTimer() override;
  void Start(uint32_t IntervalMs) override;
  void Stop() override;
  void SetTolerance(uint32_t Ms) override { tolerance_ = Ms; }
  bool Running() const { return source_ != 0; }
  // Ticks now and waits one whole interval for the next tick.
  void TickNow();

 private:
  static gboolean Callback(gpointer Self);
  TTimer& timer_;  // not owned; it owns this
  guint source_ = 0;
  uint32_t interval_ = 0;
  uint32_t tolerance_ = 0;  // ms a tick may come late
};

}  // namespace ui::gtk
