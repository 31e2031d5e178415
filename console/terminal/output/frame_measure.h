// The presenter's first pass over a frame: which rows differ from what the
// terminal shows, from which column, and about what drawing each in place
// costs (a byte a changed cell, RunCost more for each run of changes: the
// cursor move to it). Most rows are the very bytes shown and are settled by
// one comparison; a cell that only looks like the shown one (cell_look.h)
// is taken into the shown copy as it is wanted, so the next frame finds
// the row the same at once.
#pragma once

#include <cstdint>
#include <vector>

#include "console/memory_console.h"

namespace con {

struct FrameMeasure {
  static constexpr unsigned RunCost = 5;

  std::vector<unsigned> InPlaceCost;  // per row; 0: the row is right
  std::vector<int> FirstChange;       // per row: the first column to draw
  std::vector<bool> PartlyUnwritten;  // a row with drawn cells nothing writes now
  unsigned BlanksToDraw = 0;          // changed cells that are plain blanks
  unsigned TotalCost = 0;

  // Over the first `columns` cells of the first `rows` rows; `wanted` and
  // `shown` are `stride` cells a row. `plain_blank` is the look of a cell
  // an erase leaves.
  void Measure(const Cell* wanted, Cell* shown, int stride, int columns, int rows, uint32_t plain_blank);
};

}  // namespace con
