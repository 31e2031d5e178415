// What the console asks the terminal at start-up, before anything is
// drawn: where the cursor stands (the layer starts from it, as on the
// console) and whether frames can be wrapped in synchronized updates.
// Keys typed meanwhile stay queued.
#pragma once

#include "console/terminal/byte_sink.h"
#include "console/terminal/terminal_input.h"

namespace con {

struct TerminalReplies {
  bool SynchronizedUpdate = false;
  bool CursorKnown = false;
  int CursorRow = 0, CursorColumn = 0;  // 1-based, as the terminal reports
};

// Waits at most half a second for a terminal that does not answer.
TerminalReplies AskTerminal(ByteSink& out, TerminalInput& in);

}  // namespace con
