// One copy of the program per session: what a start does when another copy is running
// already. The claim and the request to the first copy are the toolkit's services; which
// of them a start uses is the program's rule.
#pragma once
#include <string>
#include <vector>

enum TStartAction {
  saRun,          // the only copy: it runs
  saShowFirst,    // the first copy is asked to show its window; this one ends
  saEnd,          // started minimized (the log-on entry): it just ends
  saExplainDemo,  // a demonstration cannot run beside the first copy: say so, then end
};
// OnlyCopy: the claim succeeded. A demonstration that cannot start is explained even when
// it was to start minimized: the user asked for something that will not happen.
TStartAction StartActionFor(bool OnlyCopy, bool Demo, bool Minimized);

// Claims the program's name (Application->Name) for this session and, when another copy
// holds it, does what StartActionFor says. The message is in the language of the settings
// file. True when this copy is to run.
bool StartAsOnlyCopy(const std::vector<std::string>& Args);
