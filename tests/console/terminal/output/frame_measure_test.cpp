// The first pass over a frame, on rows of a few cells.
#include "console/terminal/output/frame_measure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/output/cell_look.h"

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

// Also what drawing one row over another costs, as the scroll search asks
// of a row that lands where another is wanted: the same weighing.
TEST(FrameMeasure, CostsChangesByRunAndTakesLookAlikes) {
  constexpr unsigned Run = FrameMeasure::RunCost;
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
    std::vector<Cell> shown = Row(c.shown), wanted = Row(c.wanted);
    EXPECT_EQ(FrameMeasure::CostOver(wanted.data(), shown.data(), 4, plain), c.cost) << "one row over another";
    FrameMeasure measure;
    measure.Measure(wanted.data(), shown.data(), 4, 4, 1, plain);
    EXPECT_EQ(measure.InPlaceCost[0], c.cost);
    EXPECT_EQ(measure.TotalCost, c.cost);
    EXPECT_EQ(measure.FirstChange[0], c.first_change);
    EXPECT_EQ(measure.PartlyUnwritten[0], c.partly_unwritten);
    EXPECT_EQ(measure.BlanksToDraw, c.blanks);
    if (c.cost == 0) {
      EXPECT_TRUE(shown == wanted) << "the look-alike cells take the wanted bytes";
    }
  }
}

// Erasing a row: a move and a byte a cell for each run of cells an erase
// clears, no more than an erase's worth for a long run; as drawing a
// plain blank row over it is weighed.
TEST(FrameMeasure, ErasingARowCostsAMoveAndAFewBytesARun) {
  constexpr unsigned Run = FrameMeasure::RunCost;
  const uint32_t plain = LookOf(Cell{' ', true, 0x07});
  const std::vector<Cell> blank_row = Row("        ");
  struct Case {
    const char* text;
    unsigned cost;
  } cases[] = {
      {"        ", 0},       {"________", 0},       {"ab      ", Run + 2}, {"a  b    ", 2 * (Run + 1)},
      {"abcdefgh", Run + 4}, {"aaaaaaab", Run + 4}, {"..      ", Run + 2}, {"  ab.cd ", Run + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Cell> row = Row(c.text);
    EXPECT_EQ(FrameMeasure::EraseCostOf(row.data(), 8, plain), static_cast<long>(c.cost));
    EXPECT_EQ(FrameMeasure::CostOver(blank_row.data(), row.data(), 8, plain), c.cost);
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
    EXPECT_EQ(FrameMeasure::FirstInkOf(row.data(), 4, plain), c.first) << c.text;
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
      EXPECT_EQ(FrameMeasure::FirstDifference(wanted.data(), shown.data(), Columns), first);
      EXPECT_EQ(FrameMeasure::LastDifference(wanted.data(), shown.data(), first, Columns), last);
      std::vector<Cell> have = shown;
      FrameMeasure measure;
      measure.Measure(wanted.data(), have.data(), Columns, Columns, 1, LookOf(Cell{' ', true, 0x07}));
      EXPECT_EQ(measure.FirstChange[0], first);
      unsigned runs = last - first > 1 ? 2 : 1;
      EXPECT_EQ(measure.InPlaceCost[0], (first == last ? 1 : 2) + runs * FrameMeasure::RunCost);
    }
  }
  EXPECT_EQ(FrameMeasure::FirstDifference(shown.data(), shown.data(), Columns), Columns);
}

// Rows are `stride` cells apart; only the first `columns` count.
TEST(FrameMeasure, OnlyTheColumnsAndRowsAsked) {
  std::vector<Cell> shown = Row("abcdWXYZ"), wanted = Row("abcxwxyz");
  FrameMeasure measure;
  measure.Measure(wanted.data(), shown.data(), 4, 3, 2, LookOf(Cell{' ', true, 0x07}));
  EXPECT_EQ(measure.InPlaceCost[0], 0u);
  EXPECT_EQ(measure.InPlaceCost[1], 3 + FrameMeasure::RunCost);
  EXPECT_EQ(measure.TotalCost, 3 + FrameMeasure::RunCost);
}

}  // namespace
}  // namespace con
