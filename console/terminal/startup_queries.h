// What the console asks the terminal at start-up, before anything is
// drawn: where the cursor stands (the layer starts from it, as on the
// console), whether frames can be wrapped in synchronized updates, and
// whether it speaks the kitty keyboard protocol, and how light its
// background is. A device-attributes
// request goes last: every terminal answers it, so its answer closes the
// wait (a terminal that answers nothing costs ReplyWaitMs). Keys typed
// meanwhile stay queued; replies that come later are read, never typed.
#pragma once

#include <cstdint>

#include "console/terminal/input/terminal_input.h"
#include "console/terminal/output/byte_sink.h"

namespace con {

struct StartupAnswers {
  bool SynchronizedUpdate = false;
  bool KeyboardProtocol = false;
  bool DarkBackground = false;  // false too when the terminal does not say
  bool CursorKnown = false;
  int CursorRow = 0, CursorColumn = 0;  // 1-based, as the terminal reports
  // When the questions went out, how many bytes they were, and when the
  // device attributes came (-1: not within ReplyWaitMs): the line's first
  // round trip.
  int64_t AskedMs = 0, AnsweredMs = -1;
  uint64_t QuestionBytes = 0;
};

constexpr int ReplyWaitMs = 250;
// Replies that come later, or in pieces (ssh, a busy terminal), are still
// read as replies for this long after the queries.
constexpr int ReplyWindowMs = 3000;

StartupAnswers AskTerminal(ByteSink& out, TerminalInput& in);

}  // namespace con
