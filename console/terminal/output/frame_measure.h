// The presenter's first pass over a frame: which rows differ from what the
// terminal shows, from which column, and what drawing each in place costs
// (cost_model.h). Most rows are the very bytes shown and are settled by
// one comparison. A cell that only looks like the shown one (cell_look.h)
// is taken into the shown screen as it is wanted, so the next frame finds
// the row the same at once.
#pragma once

#include <cstdint>
#include <vector>

#include "console/memory_console.h"
#include "console/terminal/output/shown_screen.h"

namespace con {

struct FrameMeasure {
  std::vector<unsigned> InPlaceCost;  // per row; 0: the row is right
  std::vector<int> FirstChange;       // per row: the first column to draw
  std::vector<bool> PartlyUnwritten;  // a row with drawn cells nothing writes now
  unsigned BlanksToDraw = 0;          // changed cells that are plain blanks
  unsigned TotalCost = 0;
  // Per row that differs from the shown one (else 0): the wanted row's
  // hash (RowHash), which the search for moved rows compares.
  std::vector<uint64_t> WantedHash;

  // Over the first `columns` cells of the first `rows` rows; `wanted` is
  // `stride` cells a row. `plain_blank` is the look of a cell an erase
  // leaves.
  void Measure(const Cell* wanted, ShownScreen& shown, int stride, int columns, int rows, uint32_t plain_blank);
};

}  // namespace con
