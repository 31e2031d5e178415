// Rows of cells compared as bytes, several cells at a step: the presenter
// compares every row of every frame, and most rows are the very bytes
// shown.
#pragma once

#include <cstdint>
#include <cstring>

#include "console/memory_console.h"

namespace con {

// Eight cells of the same bytes in two rows, compared as one block.
inline bool SameEight(const Cell* a, const Cell* b) { return std::memcmp(a, b, 8 * sizeof(Cell)) == 0; }

// The first column where two rows' bytes differ (`columns` where none
// does), and the last (asked only of rows that differ after `first`).
inline int FirstDifference(const Cell* a, const Cell* b, int columns) {
  int x = 0;
  while (x + 8 <= columns && SameEight(a + x, b + x)) x += 8;
  while (x < columns && std::memcmp(a + x, b + x, sizeof(Cell)) == 0) ++x;
  return x;
}
inline int LastDifference(const Cell* a, const Cell* b, int first, int columns) {
  int x = columns - 1;
  while (x - 7 > first && SameEight(a + x - 7, b + x - 7)) x -= 8;
  while (std::memcmp(a + x, b + x, sizeof(Cell)) == 0) --x;
  return x;
}
// Where the run of cells with the bytes of `cells[x]` ends (at most
// `columns`), two cells at a step.
inline int RunEnd(const Cell* cells, int x, int columns) {
  uint64_t two, pair;
  std::memcpy(&two, cells + x, sizeof(Cell));
  std::memcpy(reinterpret_cast<char*>(&two) + sizeof(Cell), cells + x, sizeof(Cell));
  int end = x + 1;
  while (end + 2 <= columns && (std::memcpy(&pair, cells + end, sizeof pair), pair == two)) end += 2;
  while (end < columns && std::memcmp(cells + end, cells + x, sizeof(Cell)) == 0) ++end;
  return end;
}
// The first column an erase would clear: a written cell that does not look
// like `plain_blank` (-1: none).
int FirstInk(const Cell* cells, int columns, uint32_t plain_blank);
// A hash of a row's bytes: rows of the same bytes hash alike. FNV-1a's
// step (xor, then multiply by its prime) over two cells at a time, in two
// interleaved lanes so the multiplications do not wait on one another.
uint64_t RowHash(const Cell* cells, int columns);

}  // namespace con
