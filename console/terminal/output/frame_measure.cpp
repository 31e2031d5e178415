#include "console/terminal/output/frame_measure.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "console/terminal/output/cell_look.h"

namespace con {

namespace {

constexpr uint64_t FnvOffsetBasis = 0xCBF29CE484222325ull;
constexpr uint64_t FnvPrime = 0x100000001B3ull;

// Two cells as one number: cells are compared two at a time.
inline uint64_t PairAt(const Cell* cells) {
  uint64_t bytes;
  std::memcpy(&bytes, cells, sizeof bytes);
  return bytes;
}

// Eight cells of the same bytes in two rows, compared as one block.
inline bool SameEight(const Cell* a, const Cell* b) { return std::memcmp(a, b, 8 * sizeof(Cell)) == 0; }

// Where the run of cells with the bytes of `cells[x]` ends.
inline int RunEnd(const Cell* cells, int x, int columns) {
  uint32_t one;
  std::memcpy(&one, cells + x, sizeof one);
  uint64_t two = one | static_cast<uint64_t>(one) << 32;
  int end = x + 1;
  while (end + 4 <= columns && ((PairAt(cells + end) ^ two) | (PairAt(cells + end + 2) ^ two)) == 0) end += 4;
  while (end + 2 <= columns && PairAt(cells + end) == two) end += 2;
  while (end < columns && SameBytes(cells[end], cells[x])) ++end;
  return end;
}

}  // namespace

int FrameMeasure::FirstDifference(const Cell* a, const Cell* b, int columns) {
  int x = 0;
  while (x + 8 <= columns && SameEight(a + x, b + x)) x += 8;
  while (x < columns && SameBytes(a[x], b[x])) ++x;
  return x;
}

int FrameMeasure::LastDifference(const Cell* a, const Cell* b, int first, int columns) {
  int x = columns - 1;
  while (x - 7 > first && SameEight(a + x - 7, b + x - 7)) x -= 8;
  while (SameBytes(a[x], b[x])) --x;
  return x;
}

// Two cells to a step and two steps at once, so the multiplications do
// not wait on one another.
uint64_t FrameMeasure::RowHash(const Cell* cells, int columns) {
  uint64_t even = FnvOffsetBasis, odd = FnvOffsetBasis ^ 1;
  int x = 0;
  for (; x + 4 <= columns; x += 4) {
    even = (even ^ PairAt(cells + x)) * FnvPrime;
    odd = (odd ^ PairAt(cells + x + 2)) * FnvPrime;
  }
  for (; x < columns; ++x) {
    uint32_t one;
    std::memcpy(&one, cells + x, sizeof one);
    even = (even ^ one) * FnvPrime;
  }
  return (even ^ odd) * FnvPrime;
}

// Each run of cells with ink costs a byte a cell and a move to it.
long FrameMeasure::BlankCostOf(const Cell* cells, int columns, uint32_t plain_blank) {
  // A row of one cell repeated (a blank row) is settled at once.
  if (columns > 0 && std::memcmp(cells, cells + 1, static_cast<size_t>(columns - 1) * sizeof(Cell)) == 0)
    return cells[0].Written && LookOf(cells[0]) != plain_blank ? columns + static_cast<long>(RunCost) : 0;
  // Runs of one cell (blanks, mostly) are passed over two cells at a time.
  long cost = 0;
  bool in_run = false;
  for (int x = 0; x < columns;) {
    int end = RunEnd(cells, x, columns);
    bool inked = cells[x].Written && LookOf(cells[x]) != plain_blank;
    if (inked) cost += (end - x) + (in_run ? 0 : static_cast<long>(RunCost));
    in_run = inked;
    x = end;
  }
  return cost;
}

// As CostOver weighs a plain blank row drawn over this one.
long FrameMeasure::EraseCostOf(const Cell* cells, int columns, uint32_t plain_blank) {
  long cost = 0;
  int stretch = 0;  // cells of the current run an erase clears
  for (int x = 0; x < columns;) {
    int end = RunEnd(cells, x, columns);
    if (LookOf(cells[x]) == plain_blank) {
      stretch = 0;
    } else {
      cost += (stretch == 0 ? RunCost : 0) + std::min(end - x, std::max(0, EraseCost - stretch));
      stretch += end - x;
    }
    x = end;
  }
  return cost;
}

int FrameMeasure::FirstInkOf(const Cell* cells, int columns, uint32_t plain_blank) {
  for (int x = 0; x < columns; x = RunEnd(cells, x, columns))
    if (cells[x].Written && LookOf(cells[x]) != plain_blank) return x;
  return -1;
}

// Only the cells from the first that differs to the last are looked at,
// and of those only the ones whose bytes differ.
unsigned FrameMeasure::CostOver(const Cell* want, const Cell* have, int columns, uint32_t plain_blank) {
  int first = FirstDifference(want, have, columns);
  if (first == columns) return 0;
  int last = LastDifference(want, have, first, columns);
  unsigned cost = 0;
  bool in_run = false;
  int blanks = 0;
  for (int x = first; x <= last; ++x) {
    bool changed = false, blank = false;
    if (!SameBytes(want[x], have[x])) {
      uint32_t look = LookOf(want[x]);
      changed = want[x].Written ? look != LookOf(have[x]) : have[x].Written;
      blank = changed && look == plain_blank;
    }
    blanks = blank ? blanks + 1 : 0;
    if (changed) cost += (blanks > EraseCost ? 0 : 1) + (in_run ? 0 : RunCost);
    in_run = changed;
  }
  return cost;
}

void FrameMeasure::Measure(const Cell* wanted, Cell* shown, int stride, int columns, int rows, uint32_t plain_blank) {
  size_t count = static_cast<size_t>(rows);
  InPlaceCost.assign(count, 0);
  FirstChange.assign(count, columns);
  PartlyUnwritten.assign(count, false);
  WantedHash.assign(count, 0);
  BlanksToDraw = TotalCost = 0;
  for (int y = 0; y < rows; ++y) {
    const Cell* want = wanted + static_cast<std::ptrdiff_t>(y) * stride;
    Cell* have = shown + static_cast<std::ptrdiff_t>(y) * stride;
    if (std::memcmp(want, have, static_cast<size_t>(columns) * sizeof(Cell)) == 0) continue;
    // Only the cells from the first that differs to the last are weighed.
    int first = FirstDifference(want, have, columns), last = LastDifference(want, have, first, columns);
    unsigned cost = 0;
    bool in_run = false;
    int blanks = 0;  // changed cells in a row that become plain blanks
    for (int x = first; x <= last; ++x) {
      const Cell& cell = want[x];
      bool changed = false;
      bool blank = false;
      if (!cell.Written && have[x].Written) {
        PartlyUnwritten[y] = true;
        changed = true;  // left behind by a scroll of the console: blanked when drawn
      } else if (cell.Written && !SameBytes(cell, have[x])) {
        uint32_t look = LookOf(cell);
        if (look == LookOf(have[x])) {
          have[x] = cell;
        } else {
          changed = true;
          blank = look == plain_blank;
          BlanksToDraw += blank;
        }
      }
      // A stretch of blanks is erased, not written: past a few it costs
      // nothing more.
      blanks = blank ? blanks + 1 : 0;
      if (changed) {
        cost += (blanks > EraseCost ? 0 : 1) + (in_run ? 0 : RunCost);
        if (FirstChange[y] > x) FirstChange[y] = x;
      }
      in_run = changed;
    }
    InPlaceCost[y] = cost;
    TotalCost += cost;
    WantedHash[y] = RowHash(want, columns);
  }
}

}  // namespace con
