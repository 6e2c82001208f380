// The backend's single-instance service: one claim per name in the user's session (one
// desktop log-on), held by the process that made it until that process ends, and a way
// for a later process to ask the holder to come forward. Where the platform has none, the
// part is left out and every process counts as the only one.
#pragma once
#include <string>

namespace ui {

class ISingleInstance {
 public:
  virtual ~ISingleInstance() = default;
  // Claims name for this process for the rest of its life. True when no other process of
  // the session holds it (this one now does, also when called again); false when another
  // does. Called once at start, before the first window; may make the window system's
  // hidden helper window so that the holder can be found at once.
  virtual bool Claim(const std::string& Name) = 0;
  // Asks the process holding name to come forward: it hears
  // Application->HandleInstanceRequest. Waits a few seconds at most for a holder that is
  // still starting; false when none could be reached.
  virtual bool SignalHolder(const std::string& Name) = 0;
};

}  // namespace ui
