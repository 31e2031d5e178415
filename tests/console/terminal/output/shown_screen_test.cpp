// What the terminal shows, and what is known of its rows: after every
// operation, each row's facts are those of a screen that was given the
// same cells afresh.
#include "console/terminal/output/shown_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "console/terminal/output/cell_look.h"

namespace con {
namespace {

constexpr int Width = 8, Height = 4;
const Cell Blank{' ', true, 0x07};

std::vector<Cell> Row(const std::string& text) {
  std::vector<Cell> cells;
  for (char c : text) cells.push_back(c == '.' ? Cell{' ', false, 0} : Cell{static_cast<uint8_t>(c), true, 0x07});
  return cells;
}

ShownScreen ScreenOf(const std::vector<std::string>& rows) {
  ShownScreen shown(Width, Height, Blank);
  shown.StartFrame(Width, LookOf(Blank));
  for (int y = 0; y < Height; ++y) shown.Erase(y, 0, Width - 1, Row(rows[y]).data());
  return shown;
}

// Every row's facts against those of a fresh screen of the same cells,
// over the first `columns`.
void ExpectTrueFacts(const ShownScreen& shown, int columns) {
  ShownScreen fresh(Width, Height, Blank);
  fresh.StartFrame(columns, LookOf(Blank));
  for (int y = 0; y < Height; ++y) fresh.Erase(y, 0, Width - 1, shown.Row(y));
  for (int y = 0; y < Height; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    EXPECT_EQ(shown.Hash(y), fresh.Hash(y));
    EXPECT_EQ(shown.BlankCost(y), fresh.BlankCost(y));
    EXPECT_EQ(shown.EraseCost(y), fresh.EraseCost(y));
    EXPECT_EQ(shown.FirstInk(y), fresh.FirstInk(y));
  }
}

TEST(ShownScreen, EveryOperationKeepsTheRowsFactsTrue) {
  const std::vector<Cell> wanted = Row("  xy_zw ");
  const std::vector<Cell> deleted = Row("ab  cd  ");
  Cell white_blank{' ', true, 0x0F};  // looks like a plain blank
  struct Case {
    const char* what;
    std::function<void(ShownScreen&)> operation;
    int columns = Width;
  } cases[] = {
      {"a cell written",
       [](ShownScreen& s) {
         s.Write(3, 1, Cell{'Q', true, 0x07});
       }},
      {"a cell no longer known", [](ShownScreen& s) { s.Unwrite(0, 0); }},
      {"cells erased", [&](ShownScreen& s) { s.Erase(1, 2, 5, wanted.data()); }},
      // Characters deleted, and the row then found right: its facts are the new row's.
      {"a row rewritten by a deletion", [&](ShownScreen& s) { s.ReplaceRow(0, deleted.data(), Width); }},
      {"a band scrolled down",
       [](ShownScreen& s) {
         s.Scroll(ScrollBand{0, 2, 1}, Blank);
       }},
      {"a band scrolled up, uncovering unknown rows",
       [](ShownScreen& s) {
         s.Scroll(ScrollBand{1, 3, -2}, Cell{0, false, 0});
       }},
      {"look-alikes taken",
       [&](ShownScreen& s) {
         std::vector<Cell> row(s.Row(2), s.Row(2) + Width);
         row[7] = white_blank;
         s.TakeLookAlikes(2, 0, Width - 1, row.data());
       }},
      {"cleared", [](ShownScreen& s) { s.Clear(Blank); }},
      {"forgotten", [](ShownScreen& s) { s.ForgetAll(); }},
      {"fewer columns", [](ShownScreen& s) { s.StartFrame(5, LookOf(Blank)); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownScreen shown = ScreenOf({"ab cd   ", "  ef    ", "gh    ij", "k..    l"});
    // Every fact worked out before the operation.
    for (int y = 0; y < Height; ++y) shown.Hash(y), shown.BlankCost(y), shown.EraseCost(y), shown.FirstInk(y);
    c.operation(shown);
    ExpectTrueFacts(shown, c.columns);
  }
}

}  // namespace
}  // namespace con
