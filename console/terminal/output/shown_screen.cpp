/*
 * Keeps a row-by-row copy of the terminal's cells beside a record of facts for each row. An
 * operation that changes a row's bytes drops the facts that no longer hold, and the WorkOut
 * functions fill one in again when a getter finds it empty. StartFrame sets the column count and
 * blank look they work with, so it comes before a frame's facts are asked for.
 */
#include "console/terminal/output/shown_screen.h"

#include <algorithm>

#include "console/terminal/output/cell_look.h"
#include "console/terminal/output/cost_model.h"
#include "console/terminal/output/row_compare.h"

namespace con {

ShownScreen::ShownScreen(int width, int height, Cell blank)
    : width_(width),
      cells_(static_cast<size_t>(width) * height, Cell{0, false, 0}),
      facts_(static_cast<size_t>(height)),
      blank_row_(static_cast<size_t>(width), blank),
      columns_(width) {}

void ShownScreen::StartFrame(int columns, uint32_t plain_blank) {
  if (columns != columns_) {
    // Each fact covers the first `columns_` cells, so none holds for another column count.
    std::fill(facts_.begin(), facts_.end(), Facts{});
  } else if (plain_blank != plain_blank_) {
    // A row's bytes do not change with how an erase looks; its costs do.
    for (Facts& facts : facts_) facts = Facts{facts.Hash, {}, {}, {}};
  }
  columns_ = columns;
  plain_blank_ = plain_blank;
}

void ShownScreen::Write(int x, int y, const Cell& cell) {
  cells_[Index(x, y)] = cell;
  Changed(y);
}

void ShownScreen::Unwrite(int x, int y) {
  cells_[Index(x, y)].Written = false;
  Changed(y);
}

void ShownScreen::Erase(int y, int from, int to, const Cell* wanted) {
  // `to` is itself erased, hence the + 1.
  std::copy(wanted + from, wanted + to + 1, &cells_[Index(from, y)]);
  Changed(y);
}

void ShownScreen::ReplaceRow(int y, const Cell* cells, int count) {
  std::copy(cells, cells + count, &cells_[Index(0, y)]);
  Changed(y);
}

void ShownScreen::TakeLookAlikes(int y, int from, int to, const Cell* wanted) {
  Cell* row = &cells_[Index(0, y)];
  for (int x = from; x <= to; ++x)
    if (wanted[x].Written && LookOf(wanted[x]) == LookOf(row[x])) row[x] = wanted[x];
  // The bytes changed, not the looks: only the hash.
  facts_[y].Hash.reset();
}

// The rows move with their facts; the uncovered ones are `uncovered`.
void ShownScreen::Scroll(const ScrollBand& band, const Cell& uncovered) {
  auto row = [this](int y) { return cells_.begin() + static_cast<ptrdiff_t>(Index(0, y)); };
  auto move_row = [&](int to, int from) {
    std::copy(row(from), row(from + 1), row(to));
    facts_[to] = facts_[from];
  };
  auto uncover = [&](int y) {
    std::fill(row(y), row(y + 1), uncovered);
    Changed(y);
  };
  if (band.Shift > 0) {
    // Bottom row first, so no row is overwritten before it is read: band 2..6 shifted by 2 copies
    // 4 to 6, 3 to 5, 2 to 4, then uncovers 2 and 3. The shift must not exceed the band's height,
    // or uncovering would leave the band.
    for (int y = band.Bottom; y >= band.Top + band.Shift; --y) move_row(y, y - band.Shift);
    for (int y = band.Top; y < band.Top + band.Shift; ++y) uncover(y);
  } else {
    // Shift is negative here, so the source lies below and the top row goes first: by -2, band
    // 2..6 copies 4 to 2, 5 to 3, 6 to 4, then uncovers 5 and 6.
    for (int y = band.Top; y <= band.Bottom + band.Shift; ++y) move_row(y, y - band.Shift);
    for (int y = band.Bottom + band.Shift + 1; y <= band.Bottom; ++y) uncover(y);
  }
}

void ShownScreen::Clear(const Cell& cleared) {
  std::fill(cells_.begin(), cells_.end(), cleared);
  std::fill(facts_.begin(), facts_.end(), Facts{});
}

void ShownScreen::ForgetAll() {
  for (Cell& cell : cells_) cell.Written = false;
  std::fill(facts_.begin(), facts_.end(), Facts{});
}

uint64_t ShownScreen::WorkOutHash(int y) const { return *(facts_[y].Hash = RowHash(Row(y), columns_)); }

int64_t ShownScreen::WorkOutBlankCost(int y) const {
  // The row is what is drawn and the blank row what it is drawn over; the erase cost swaps the
  // two.
  return *(facts_[y].BlankCost = cost::WeighRow(Row(y), BlankRow(), columns_, plain_blank_).Cost);
}

int64_t ShownScreen::WorkOutEraseCost(int y) const {
  return *(facts_[y].EraseCost = cost::WeighRow(BlankRow(), Row(y), columns_, plain_blank_).Cost);
}

int ShownScreen::WorkOutFirstInk(int y) const {
  // Without `con::` the name would find the member, which hides the free function.
  return *(facts_[y].FirstInk = con::FirstInk(Row(y), columns_, plain_blank_));
}

}  // namespace con
