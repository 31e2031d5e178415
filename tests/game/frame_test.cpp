/*
 * Loads small pictures from temporary files into a TFrame and compares its cells, Width and Height
 * with hand-written ones, then draws frames and reads the characters and colours back from an
 * in-memory console. CellsOf turns a frame's Image into plain tuples, so whole pictures compare at
 * once, order included. The drawing test starts the CRT unit on its console before the first Draw;
 * the loading tests need no console.
 */
#include "game/frame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "console/crt.h"
#include "console/memory_console.h"
#include "tests/support/temp_files.h"

namespace {

using Cells = std::vector<std::tuple<int, int, char>>;

Cells CellsOf(TFrame& frame) {
  Cells cells;
  // High() is the last index, not a count, so it must be below 0 for an empty Image.
  for (Int32 i = 0; i <= frame.Image.High(); i = i + 1)
    cells.emplace_back(frame.Image[i].X.Value(), frame.Image[i].Y.Value(), frame.Image[i].C);
  return cells;
}

TEST(LoadFromFile, CellsWidthAndHeight) {
  struct Case {
    const char* name;
    std::string content;
    Cells cells;
    // Width counts columns, but height is the index of the last row holding a cell: "AB" gives 2
    // and 0.
    int width, height;
  } cases[] = {
      {"empty file", "", {}, 0, 0},
      {"AB", "AB", {{0, 0, 'A'}, {1, 0, 'B'}}, 2, 0},
      {"empty first line", "\nx", {{0, 1, 'x'}}, 1, 1},
      {"trailing spaces", "x  \n", {{0, 0, 'x'}, {1, 0, ' '}, {2, 0, ' '}}, 3, 0},
      {"LF", "ab\nc\n", {{0, 0, 'a'}, {1, 0, 'b'}, {0, 1, 'c'}}, 2, 1},
      {"CR LF", "ab\r\nc\r\n", {{0, 0, 'a'}, {1, 0, 'b'}, {0, 1, 'c'}}, 2, 1},
      {"lone CR", "ab\rc\r", {{0, 0, 'a'}, {1, 0, 'b'}, {0, 1, 'c'}}, 2, 1},
      {"Ctrl-Z mid-line",
       "ab\ncd\x1a"
       "ef\ngh",
       {{0, 0, 'a'}, {1, 0, 'b'}, {0, 1, 'c'}, {0 + 1, 1, 'd'}},
       2,
       1},
      {"blank rows keep numbering", "a\n\n\nb", {{0, 0, 'a'}, {0, 3, 'b'}}, 1, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    // A fresh frame for each case, since loading appends.
    TFrame frame{};
    frame.LoadFromFile(rt::ShortString(file.Path()));
    EXPECT_EQ(CellsOf(frame), c.cells);
    EXPECT_EQ(frame.Width.Value(), c.width);
    EXPECT_EQ(frame.Height.Value(), c.height);
  }
}

TEST(LoadFromFile, LongLinesKeep255Cells) {
  TempFile file(std::string(300, 'x') + "\ny");
  TFrame frame{};
  frame.LoadFromFile(rt::ShortString(file.Path()));
  Cells cells = CellsOf(frame);
  // 255 cells of row 0, columns 0 to 254, plus the 'y'.
  ASSERT_EQ(cells.size(), 256u);
  EXPECT_EQ(cells[254], std::make_tuple(254, 0, 'x'));
  EXPECT_EQ(cells[255], std::make_tuple(0, 1, 'y')) << "the rest of the long line is skipped";
  EXPECT_EQ(frame.Width.Value(), 255);
}

TEST(LoadFromFile, LoadingAgainAppends) {
  TempFile file("ab\nc");
  TFrame frame{};
  frame.LoadFromFile(rt::ShortString(file.Path()));
  frame.LoadFromFile(rt::ShortString(file.Path()));
  EXPECT_EQ(frame.Image.Length().Value(), 6);
  EXPECT_EQ(frame.Width.Value(), 2);
}

TEST(Draw, CellsLandAtTheirScreenPlaces) {
  con::MemoryConsole screen(80, 25, 0x07);
  con::CrtStartUp(screen);
  TempFile file(" ^\n/A\\");
  TFrame frame{};
  frame.LoadFromFile(rt::ShortString(file.Path()));
  // Draw counts from 1, Row and At from 0: picture cell (1, 0) lands at At(40, 19).
  frame.Draw(40, 20, false);
  EXPECT_EQ(screen.Row(19).substr(39, 3), " ^ ");
  EXPECT_EQ(screen.Row(20).substr(39, 3), "/A\\");
  EXPECT_EQ(screen.At(40, 19).Attributes, 15);
  frame.Draw(10, 5, true);
  EXPECT_EQ(screen.At(10, 4).Attributes, 0) << "hidden draws in black";

  // Cells beyond the console's byte coordinates are not drawn at all; a
  // column of 0 is a coordinate, refused by the window, so its character
  // lands at the cursor.
  con::ClrScr();
  con::GotoXY(5, 5);
  // Picture columns 0, 1, 2 fall on -1, 0, 1: '^' and 'A' follow the cursor from (5, 5), and the
  // backslash lands at (1, 4).
  frame.Draw(-1, 3, false);
  EXPECT_EQ(screen.Row(4).substr(0, 8), "    ^A  ");
  EXPECT_EQ(screen.Row(3).substr(0, 2), "\\ ");
  // The cursor now stands right after the backslash, so a stray character would show in Row(3).
  frame.Draw(300, 3, false);
  frame.Draw(3, -5, false);
  EXPECT_EQ(screen.Row(4).substr(0, 8), "    ^A  ");
  EXPECT_EQ(screen.Row(3).substr(0, 3), "\\  ");

  TFrame empty{};
  // Earlier draws left 15 here; resetting it proves the empty Draw sets it.
  con::TextAttr = 0x07;
  empty.Draw(1, 1, false);
  EXPECT_EQ(con::TextAttr, 15) << "an empty picture still sets the colour";
}

}  // namespace
