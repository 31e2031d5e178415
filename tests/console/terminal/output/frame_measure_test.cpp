// The first pass over a frame, and the weighing and comparing of rows
// under it, on rows of a few cells.
#include "console/terminal/output/frame_measure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/output/cell_look.h"
#include "console/terminal/output/cost_model.h"
#include "console/terminal/output/row_compare.h"

namespace con {
namespace {

// A row from text: '.' a cell nothing wrote, '_' a blank in white on black
// (looks like a plain blank), other characters themselves in grey on black.
std::vector<Cell> Row(const std::string& text) {
  std::vector<Cell> cells;
  for (char c : text) {
    if (c == '.')
      cells.push_back(Cell{' ', false, 0});
    else if (c == '_')
      cells.push_back(Cell{' ', true, 0x0F});
    else
      cells.push_back(Cell{static_cast<uint8_t>(c), true, 0x07});
  }
  return cells;
}

// What the terminal shows: `cells`, `width` to a row.
ShownScreen ShownOf(const std::vector<Cell>& cells, int width) {
  int rows = static_cast<int>(cells.size()) / width;
  ShownScreen shown(width, rows, Cell{' ', true, 0x07});
  for (int y = 0; y < rows; ++y) shown.Erase(y, 0, width - 1, &cells[static_cast<size_t>(y) * width]);
  return shown;
}

// Also what drawing one row over another costs, as the scroll search asks
// of a row that lands where another is wanted: the same weighing.
TEST(FrameMeasure, CostsChangesByRunAndTakesLookAlikes) {
  constexpr unsigned Run = cost::RunStart;
  const uint32_t plain = LookOf(Cell{' ', true, 0x07});
  struct Case {
    const char* what;
    std::string shown, wanted;
    unsigned cost;
    int first_change;
    bool partly_unwritten;
    unsigned blanks;
  } cases[] = {
      {"the same", "ab  ", "ab  ", 0, 4, false, 0},
      {"one cell", "ab  ", "ax  ", 1 + Run, 1, false, 0},
      {"one run of two", "abcd", "axyd", 2 + Run, 1, false, 0},
      {"two runs", "abcd", "xbcy", 2 + 2 * Run, 0, false, 0},
      {"a blank drawn", "abcd", "ab d", 1 + Run, 2, false, 1},
      {"a blank that only looks other", "ab  ", "ab__", 0, 4, false, 0},
      {"unwritten over a drawn cell", "abcd", "ab.d", 1 + Run, 2, true, 0},
      {"unwritten over unknown", "ab..", "ab..", 0, 4, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Cell> wanted = Row(c.wanted);
    ShownScreen shown = ShownOf(Row(c.shown), 4);
    EXPECT_EQ(cost::WeighRow(wanted.data(), shown.Row(0), 4, plain).Cost, c.cost) << "one row over another";
    FrameMeasure measure;
    shown.StartFrame(4, plain);
    measure.Measure(wanted.data(), shown, 4, 4, 1, plain);
    EXPECT_EQ(measure.InPlaceCost[0], c.cost);
    EXPECT_EQ(measure.TotalCost, c.cost);
    EXPECT_EQ(measure.FirstChange[0], c.first_change);
    EXPECT_EQ(measure.PartlyUnwritten[0], c.partly_unwritten);
    EXPECT_EQ(measure.BlanksToDraw, c.blanks);
    if (c.cost == 0) {
      EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), shown.Row(0)))
          << "the look-alike cells take the wanted bytes";
    }
  }
}

// Erasing a row: a move and a byte a cell for each run of cells an erase
// clears, no more than an erase's worth for a long run; as drawing a
// plain blank row over it is weighed. Drawing the row on a blank row: a
// move and a byte a cell with ink.
TEST(FrameMeasure, ErasingARowCostsAMoveAndAFewBytesARun) {
  constexpr unsigned Run = cost::RunStart;
  const uint32_t plain = LookOf(Cell{' ', true, 0x07});
  const std::vector<Cell> blank_row = Row("        ");
  struct Case {
    const char* text;
    unsigned erase, draw;
  } cases[] = {
      {"        ", 0, 0},
      {"________", 0, 0},
      {"ab      ", Run + 2, Run + 2},
      {"a  b    ", 2 * (Run + 1), 2 * (Run + 1)},
      {"abcdefgh", Run + 4, Run + 8},
      {"aaaaaaab", Run + 4, Run + 8},
      {"..      ", Run + 2, Run + 2},
      {"  ab.cd ", Run + 4, Run + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ShownScreen shown = ShownOf(Row(c.text), 8);
    shown.StartFrame(8, plain);
    EXPECT_EQ(shown.EraseCost(0), static_cast<int64_t>(c.erase));
    EXPECT_EQ(cost::WeighRow(blank_row.data(), shown.Row(0), 8, plain).Cost, c.erase);
    EXPECT_EQ(shown.BlankCost(0), static_cast<int64_t>(c.draw));
  }
}

TEST(FrameMeasure, FindsTheFirstCellAnEraseWouldClear) {
  const uint32_t plain = LookOf(Cell{' ', true, 0x07});
  struct Case {
    const char* text;
    int first;
  } cases[] = {{"  ab", 2}, {"a   ", 0}, {"__ b", 3}, {"..a.", 2}, {"____", -1}, {"....", -1}};
  for (const Case& c : cases) {
    std::vector<Cell> row = Row(c.text);
    EXPECT_EQ(FirstInk(row.data(), 4, plain), c.first) << c.text;
  }
}

// Rows long enough for the eight-cells-a-step comparisons: whichever two
// cells differ, the first and the last difference are found at them, and
// the measure draws from the first.
TEST(FrameMeasure, FindsTheDifferencesAnywhereInALongRow) {
  constexpr int Columns = 27;
  const std::vector<Cell> shown = Row(std::string(Columns, 'a'));
  for (int first = 0; first < Columns; ++first) {
    for (int last = first; last < Columns; ++last) {
      std::vector<Cell> wanted = shown;
      wanted[first].Char = wanted[last].Char = 'b';
      SCOPED_TRACE(testing::Message() << "cells " << first << " and " << last);
      EXPECT_EQ(FirstDifference(wanted.data(), shown.data(), Columns), first);
      EXPECT_EQ(LastDifference(wanted.data(), shown.data(), first, Columns), last);
      ShownScreen have = ShownOf(shown, Columns);
      FrameMeasure measure;
      measure.Measure(wanted.data(), have, Columns, Columns, 1, LookOf(Cell{' ', true, 0x07}));
      EXPECT_EQ(measure.FirstChange[0], first);
      unsigned runs = last - first > 1 ? 2 : 1;
      EXPECT_EQ(measure.InPlaceCost[0], (first == last ? 1 : 2) + runs * cost::RunStart);
    }
  }
  EXPECT_EQ(FirstDifference(shown.data(), shown.data(), Columns), Columns);
}

// Rows are `stride` cells apart; only the first `columns` count.
TEST(FrameMeasure, OnlyTheColumnsAndRowsAsked) {
  std::vector<Cell> wanted = Row("abcxwxyz");
  ShownScreen shown = ShownOf(Row("abcdWXYZ"), 4);
  FrameMeasure measure;
  measure.Measure(wanted.data(), shown, 4, 3, 2, LookOf(Cell{' ', true, 0x07}));
  EXPECT_EQ(measure.InPlaceCost[0], 0u);
  EXPECT_EQ(measure.InPlaceCost[1], 3 + cost::RunStart);
  EXPECT_EQ(measure.TotalCost, 3 + cost::RunStart);
}

}  // namespace
}  // namespace con
