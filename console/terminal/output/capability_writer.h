// Sends capabilities and cursor moves into a frame, or only weighs them:
// the one way the presenter and its scroll search move the cursor and put
// parameterized strings, so that what a move is weighed at is what it
// sends.
#pragma once

#include <initializer_list>
#include <string>

#include "console/memory_console.h"
#include "console/terminal/output/capability_costs.h"
#include "console/terminal/output/cursor_planner.h"
#include "console/terminal/output/terminal_pen.h"

namespace con {

// Where the terminal's cursor is, as far as the presenter knows.
struct TerminalCursor {
  bool Known = false;
  int X = 0, Y = 0;
};

// Moves and capabilities on their way: their bytes into `Bytes` (when not
// null: a scroll is weighed before it is sent), counted in `Cost`; `Where`
// is the cursor as they leave it.
struct Sending {
  std::string* Bytes;
  TerminalCursor Where;
  unsigned Cost;
};

class CapabilityWriter {
 public:
  CapabilityWriter(CapabilityCosts& costs, CursorPlanner& planner, TerminalPen& pen)
      : costs_(costs), planner_(planner), pen_(pen) {}

  // A capability with no, one or two parameters.
  void Put(const std::string& capability, std::initializer_list<int> parameters, Sending& sending);
  // The cheapest move to (x, y). `rewrite` is what writing the cells between
  // costs where they look right written again (CursorPlanner::Cheapest);
  // `shown_row` holds those cells, as the terminal shows them.
  void PutMove(int x, int y, Sending& sending, unsigned rewrite = CursorPlanner::NoWay,
               const Cell* shown_row = nullptr);
  // `count` lines or characters (inserted, deleted, scrolled) by the
  // counted capability or by repeating the single one, whichever is shorter.
  void PutCounted(const std::string& counted, const std::string& single, int count, Sending& sending);

 private:
  CapabilityCosts& costs_;
  CursorPlanner& planner_;
  TerminalPen& pen_;
};

}  // namespace con
