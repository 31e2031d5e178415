// What one row of a frame needs, worked out before any of it is sent: the
// presenter plans a row from the cells wanted and the cells shown, then
// sends the plan step by step. The plan holds no bytes: the cursor moves
// between its steps, the colours and the glyphs are the sending's.
#pragma once

#include <vector>

#include "console/memory_console.h"

namespace con {

// How a run of plain blanks is erased.
enum class EraseWay { Below, LineEnd, LineStart, Characters };

struct RowStep {
  enum class Kind {
    Delete,   // `Count` characters deleted at `X`: the row shows the plan's Shifted row
    Erase,    // cells `X`..`To` erased `Way` with the cursor at `At` (Below: every row below too)
    Take,     // cell `X` already looks as wanted: it takes the wanted bytes
    Write,    // cells `X`..`To` written
    Unwrite,  // cell `X` was drawn and nothing writes it now: a blank over it
    Corner,   // cell `X`, the bottom-right one, which writing would scroll
  };
  Kind What;
  int X = 0, To = 0;
  EraseWay Way = EraseWay::Characters;
  int Count = 0;
  int At = 0;
};

struct RowPlan {
  std::vector<RowStep> Steps;
  std::vector<Cell> Shifted;  // the row as a deletion leaves it

  // Cell `x` written: it joins a run of writes that ends just before it.
  void Write(int x) {
    if (!Steps.empty() && Steps.back().What == RowStep::Kind::Write && Steps.back().To == x - 1)
      Steps.back().To = x;
    else
      Steps.push_back({RowStep::Kind::Write, x, x});
  }
};

}  // namespace con
