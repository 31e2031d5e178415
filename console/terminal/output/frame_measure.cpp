#include "console/terminal/output/frame_measure.h"

#include <cstddef>
#include <cstring>

#include "console/terminal/output/cell_look.h"

namespace con {

namespace {

constexpr uint64_t FnvOffsetBasis = 0xCBF29CE484222325ull;
constexpr uint64_t FnvPrime = 0x100000001B3ull;

// A cell as a number: its bytes, or one value where nothing wrote it.
uint64_t ValueOf(const Cell& cell) {
  return cell.Written ? (cell.Char | static_cast<uint64_t>(cell.Attributes) << 8) : UnknownLook;
}

// Inked: a written cell an erase does not leave; each run of them costs a
// byte a cell and a move to it.
struct BlankCounter {
  long Cost = 0;
  bool InRun = false;
  void Add(bool inked, unsigned run_cost) {
    if (inked) Cost += 1 + (InRun ? 0 : run_cost);
    InRun = inked;
  }
};

}  // namespace

// Two cells to a step and two steps at once, so the multiplications do
// not wait on one another.
uint64_t FrameMeasure::RowHash(const Cell* cells, int columns) {
  uint64_t even = FnvOffsetBasis, odd = FnvOffsetBasis ^ 1;
  int x = 0;
  for (; x + 4 <= columns; x += 4) {
    even = (even ^ (ValueOf(cells[x]) | ValueOf(cells[x + 1]) << 24)) * FnvPrime;
    odd = (odd ^ (ValueOf(cells[x + 2]) | ValueOf(cells[x + 3]) << 24)) * FnvPrime;
  }
  for (; x < columns; ++x) even = (even ^ ValueOf(cells[x])) * FnvPrime;
  return (even ^ odd) * FnvPrime;
}

// Most cells repeat the one before (runs of blanks): its look is kept.
long FrameMeasure::BlankCostOf(const Cell* cells, int columns, uint32_t plain_blank) {
  // A row of one cell repeated (a blank row) is settled at once.
  if (columns > 0 && std::memcmp(cells, cells + 1, static_cast<size_t>(columns - 1) * sizeof(Cell)) == 0)
    return cells[0].Written && LookOf(cells[0]) != plain_blank ? columns + static_cast<long>(RunCost) : 0;
  BlankCounter counter;
  Cell last{0, false, 0};
  bool last_inked = false;
  for (int x = 0; x < columns; ++x) {
    const Cell& cell = cells[x];
    if (!(cell == last)) last = cell, last_inked = cell.Written && LookOf(cell) != plain_blank;
    counter.Add(last_inked, RunCost);
  }
  return counter.Cost;
}

int FrameMeasure::FirstInkOf(const Cell* cells, int columns, uint32_t plain_blank) {
  for (int x = 0; x < columns; ++x)
    if (cells[x].Written && LookOf(cells[x]) != plain_blank) return x;
  return -1;
}

// Cells compared as the 4 bytes they are.
inline uint32_t BytesOf(const Cell& cell) {
  uint32_t bytes;
  std::memcpy(&bytes, &cell, sizeof bytes);
  return bytes;
}

// Two cells to a comparison from each end, to the first and last that
// differ; then only the cells whose bytes differ are looked at.
unsigned FrameMeasure::CostOver(const Cell* want, const Cell* have, int columns, uint32_t plain_blank) {
  auto pair = [](const Cell* cells, int x) {
    uint64_t bytes;
    std::memcpy(&bytes, cells + x, sizeof bytes);
    return bytes;
  };
  int first = 0, last = columns - 1;
  while (first + 2 <= columns && pair(want, first) == pair(have, first)) first += 2;
  while (first < columns && BytesOf(want[first]) == BytesOf(have[first])) ++first;
  if (first == columns) return 0;
  while (last - 1 > first && pair(want, last - 1) == pair(have, last - 1)) last -= 2;
  while (BytesOf(want[last]) == BytesOf(have[last])) --last;
  unsigned cost = 0;
  bool in_run = false;
  int blanks = 0;
  for (int x = first; x <= last; ++x) {
    bool changed = false, blank = false;
    if (BytesOf(want[x]) != BytesOf(have[x])) {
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
  BlankCost.assign(count, -1);
  BlanksToDraw = TotalCost = 0;
  for (int y = 0; y < rows; ++y) {
    const Cell* want = wanted + static_cast<std::ptrdiff_t>(y) * stride;
    Cell* have = shown + static_cast<std::ptrdiff_t>(y) * stride;
    if (std::memcmp(want, have, static_cast<size_t>(columns) * sizeof(Cell)) == 0) continue;
    // Only the cells from the first that differs to the last are weighed.
    int first = 0, last = columns - 1;
    while (want[first] == have[first]) ++first;
    while (want[last] == have[last]) --last;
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
      } else if (cell.Written && !(cell == have[x])) {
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
    BlankCost[y] = BlankCostOf(want, columns, plain_blank);
  }
}

}  // namespace con
