// The presenter's first pass over a frame: which rows differ from what the
// terminal shows, from which column, and about what drawing each in place
// costs (a byte a changed cell, but no more than an erase for a stretch of
// blanks, RunCost more for each run of changes: the cursor move to it). Most rows are the very bytes shown and are
// settled by one comparison; a cell that only looks like the shown one (cell_look.h) is taken into the shown copy as it
// is wanted, so the next frame finds the row the same at once.
//
// The same pass works out, for each row that differs, the hash the scroll
// search compares it by (scroll_search.h).
#pragma once

#include <cstdint>
#include <vector>

#include "console/memory_console.h"

namespace con {

struct FrameMeasure {
  static constexpr unsigned RunCost = 5;
  // About what erasing a stretch of blanks costs (an erase of characters).
  static constexpr int EraseCost = 4;

  std::vector<unsigned> InPlaceCost;  // per row; 0: the row is right
  std::vector<int> FirstChange;       // per row: the first column to draw
  std::vector<bool> PartlyUnwritten;  // a row with drawn cells nothing writes now
  unsigned BlanksToDraw = 0;          // changed cells that are plain blanks
  unsigned TotalCost = 0;
  // Per row that differs from the shown one (else 0): the wanted row's
  // hash (RowHash).
  std::vector<uint64_t> WantedHash;

  // Over the first `columns` cells of the first `rows` rows; `wanted` and
  // `shown` are `stride` cells a row. `plain_blank` is the look of a cell
  // an erase leaves.
  void Measure(const Cell* wanted, Cell* shown, int stride, int columns, int rows, uint32_t plain_blank);

  // A row's hash (FNV-1a over its cells' bytes, two cells to a step): rows
  // of the same bytes hash alike.
  static uint64_t RowHash(const Cell* cells, int columns);
  // What drawing the row `wanted` over the row `shown` costs, about, as
  // InPlaceCost weighs it.
  static unsigned CostOver(const Cell* wanted, const Cell* shown, int columns, uint32_t plain_blank);
  // The first and the last column where two rows' bytes differ, found
  // eight cells at a time (the first: `columns` where none does; the last:
  // asked only of rows that differ after `first`).
  static int FirstDifference(const Cell* a, const Cell* b, int columns);
  static int LastDifference(const Cell* a, const Cell* b, int first, int columns);
  // The first column an erase would clear (-1: none).
  static int FirstInkOf(const Cell* cells, int columns, uint32_t plain_blank);
  // What erasing what a row shows costs, about: a move and a few bytes
  // for each run of cells an erase would clear.
  static long EraseCostOf(const Cell* cells, int columns, uint32_t plain_blank);
  // What drawing a row on a blank row costs, about.
  static long BlankCostOf(const Cell* cells, int columns, uint32_t plain_blank);
};

}  // namespace con
