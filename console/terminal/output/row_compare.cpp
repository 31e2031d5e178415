#include "console/terminal/output/row_compare.h"

#include <cstring>

#include "console/terminal/output/cell_look.h"

namespace con {

namespace {

constexpr uint64_t FnvOffsetBasis = 0xCBF29CE484222325ull;
constexpr uint64_t FnvPrime = 0x100000001B3ull;

// Two cells as one number.
inline uint64_t PairAt(const Cell* cells) {
  uint64_t bytes;
  std::memcpy(&bytes, cells, sizeof bytes);
  return bytes;
}

}  // namespace

// Runs of one cell (blanks, mostly) are passed over two cells at a time.
int FirstInk(const Cell* cells, int columns, uint32_t plain_blank) {
  for (int x = 0; x < columns; x = RunEnd(cells, x, columns))
    if (cells[x].Written && LookOf(cells[x]) != plain_blank) return x;
  return -1;
}

uint64_t RowHash(const Cell* cells, int columns) {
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

}  // namespace con
