// What the presenter sends, read back through a terminal emulator.
#include "console/terminal/output/presenter.h"

#include <gtest/gtest.h>

#include <string>

#include "console/crt.h"
#include "console/terminal/output/cost_model.h"
#include "console/terminal/terminfo/terminfo_entry.h"
#include "tests/support/virtual_screen.h"

namespace con {
namespace {

class PresenterTest : public ::testing::Test {
 protected:
  PresenterTest() { sink.SetObserver(Record, this); }

  // Presents and returns the bytes sent.
  std::string Present() {
    sent.clear();
    presenter.Present(console, sink);
    terminal.Feed(sent);
    return sent;
  }

  static void Record(void* self, std::string_view bytes) { static_cast<PresenterTest*>(self)->sent += bytes; }

  MemoryConsole console{20, 6, 0x07};
  Presenter presenter{20, 6, 0x07};
  ByteSink sink;
  VirtualScreen terminal{20, 6};
  std::string sent;
};

TEST_F(PresenterTest, OnlyWrittenCellsAreSent) {
  terminal.Feed("\x1b[3;1Hshell output");
  console.FillCharacter('a', 3, Coord{2, 0});
  console.FillAttribute(0x07, 3, Coord{2, 0});
  Present();
  EXPECT_EQ(terminal.Row(0).substr(0, 6), "  aaa ");
  EXPECT_EQ(terminal.Row(2).substr(0, 12), "shell output") << "cells never written stay as they were";
}

TEST_F(PresenterTest, ColoursFromTheAttribute) {
  CrtStartUp(console);
  struct Case {
    uint8_t attribute;
    int foreground, background;
  } cases[] = {
      {0x07, -1, -1},  // the terminal's own colours
      {0x0F, 15, -1},  // bright white on the terminal's background
      {0x04, 1, -1},   // dark red: the console's red bit is ANSI's 1
      {0x01, 4, -1},   // blue
      {0x00, 0, -1},   // black
      {0x1E, 11, 4},   // yellow on blue
      {0x87, -1, 8},   // bright background
  };
  int x = 1;
  for (auto c : cases) {
    TextAttr = c.attribute;
    GotoXY(static_cast<uint8_t>(x++), 1);
    Write('#');
  }
  Present();
  x = 0;
  for (auto c : cases) {
    SCOPED_TRACE(int(c.attribute));
    EXPECT_EQ(terminal.Foreground(x, 0), c.foreground);
    EXPECT_EQ(terminal.Background(x, 0), c.background);
    ++x;
  }
}

TEST_F(PresenterTest, AnUnchangedFrameSendsNothing) {
  CrtStartUp(console);
  ClrScr();
  Write("hello");
  Present();
  ClrScr();  // cleared and redrawn the same, as the game does every tick
  Write("hello");
  EXPECT_EQ(Present(), "");
}

TEST_F(PresenterTest, AMovedSpriteCostsItsCellsAndAMove) {
  CrtStartUp(console);
  ClrScr();
  GotoXY(5, 3);
  Write("<#>");
  Present();
  ClrScr();
  GotoXY(6, 3);
  Write("<#>");
  std::string bytes = Present();
  EXPECT_EQ(terminal.Row(2).substr(0, 10), "     <#>  ");
  // Four changed cells in one run and the cursor's return home.
  EXPECT_LE(bytes.size(), 4u + 6u + 3u) << bytes;
}

TEST_F(PresenterTest, CursorEndsWhereTheConsoleHasIt) {
  CrtStartUp(console);
  ClrScr();
  GotoXY(20, 2);
  Write('x');  // the last column: the terminal waits to wrap
  Write('y');
  Present();
  EXPECT_EQ(terminal.Row(1).substr(19, 1), "x");
  EXPECT_EQ(terminal.Row(2).substr(0, 2), "y ");
  int column, row;
  terminal.Cursor(column, row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 2);
}

// A frame large enough to be seen half drawn is wrapped in a synchronized
// update; a small one reaches the terminal whole anyway.
TEST_F(PresenterTest, LargeFramesAreWrappedInSynchronizedUpdates) {
  presenter.SetSynchronizedUpdate(true);
  CrtStartUp(console);
  ClrScr();
  Write("sync");
  std::string small = Present();
  EXPECT_LT(small.size(), cost::SyncThreshold);
  EXPECT_EQ(small.find("\x1b[?2026"), std::string::npos);

  for (int i = 0; i < 100; ++i) {  // every cell in another colour
    TextColor(static_cast<uint8_t>(1 + i % 15));
    Write(static_cast<char>('a' + i % 26));
  }
  std::string large = Present();
  EXPECT_GE(large.size(), cost::SyncThreshold);
  EXPECT_EQ(large.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_EQ(large.substr(large.size() - 8), "\x1b[?2026l");
  EXPECT_EQ(Present(), "") << "no empty frames";
}

// Cells nothing wrote, scrolled onto cells that were drawn, show as the
// console holds them; the terminal keeps no glyph of the old frame.
TEST_F(PresenterTest, AScrollLeavesNoOldGlyphBehind) {
  CrtStartUp(console);
  GotoXY(15, 1);
  Write("abc");
  Present();
  GotoXY(1, 6);
  WriteLn("x");  // the window moves up a row; row 2 held nothing
  Present();
  EXPECT_EQ(terminal.Row(0).substr(14, 3), "   ");
}

// A row whose text lost a stretch before its end (the ship's rows leaving
// the status line): the stretch is deleted and the rest comes back left,
// without being drawn again.
TEST_F(PresenterTest, AStretchGoneFromARowIsDeleted) {
  CrtStartUp(console);
  ClrScr();
  Write("10 /A\\     <#=#> x");
  Present();
  ClrScr();
  Write("10<#=#> x");
  std::string bytes = Present();
  EXPECT_NE(bytes.find("\x1b[9P"), std::string::npos) << ::testing::PrintToString(bytes);
  EXPECT_EQ(bytes.find("<#=#>"), std::string::npos) << "not drawn again";
  EXPECT_EQ(terminal.Row(0), "10<#=#> x           ");
}

// A sprite one column left: each of its rows loses a character at its
// start, where a carriage return takes the cursor.
TEST_F(PresenterTest, ASpriteMovedLeftHasACharacterDeletedAtEachRowsStart) {
  CrtStartUp(console);
  ClrScr();
  const char* sprite[] = {" ^", "/A\\", "<#=#>"};
  for (int row = 0; row < 3; ++row) GotoXY(10, 3 + row), Write(sprite[row]);
  Present();
  ClrScr();
  for (int row = 0; row < 3; ++row) GotoXY(9, 3 + row), Write(sprite[row]);
  std::string bytes = Present();
  EXPECT_EQ(terminal.Row(2).substr(0, 12), "         ^  ");
  EXPECT_EQ(terminal.Row(4).substr(0, 14), "        <#=#> ");
  EXPECT_NE(bytes.find("\r\x1b[P"), std::string::npos) << ::testing::PrintToString(bytes);
  EXPECT_EQ(bytes.find("<#=#>"), std::string::npos) << "not drawn again: " << ::testing::PrintToString(bytes);
}

// A run to blank with nothing but blanks before it is erased from the row's
// start, the cursor left at its end, where the next change is.
TEST_F(PresenterTest, ARunWithOnlyBlanksBeforeItIsErasedFromTheRowsStart) {
  CrtStartUp(console);
  ClrScr();
  GotoXY(7, 2);
  Write("abcdefg  Q");
  Present();
  ClrScr();
  GotoXY(16, 2);
  Write("R");
  std::string bytes = Present();
  EXPECT_EQ(terminal.Row(1), "               R    ");
  EXPECT_NE(bytes.find("\x1b[1K"), std::string::npos) << ::testing::PrintToString(bytes);
}

TEST_F(PresenterTest, ForgetRepaintsAfterTheTerminalLostItsContent) {
  CrtStartUp(console);
  ClrScr();
  Write("kept");
  Present();
  terminal.Feed("\x1b[H\x1b[2Jgarbage");
  presenter.Forget();
  Present();
  EXPECT_EQ(terminal.Screen(), "kept\n\n\n\n\n\n");
}

TEST_F(PresenterTest, NothingBeyondASmallerTerminal) {
  CrtStartUp(console);
  ClrScr();
  GotoXY(1, 6);
  Write("bottom");
  GotoXY(15, 1);
  Write("right");
  presenter.SetTerminalSize(10, 4);
  Present();
  EXPECT_EQ(terminal.Screen(), "\n\n\n\n\n\n");
}

TEST_F(PresenterTest, CellBytesShowAsGlyphsNeverAsControls) {
  CrtStartUp(console);
  ClrScr();
  Write('\x1b', "[2J", '\x01', '\x00', '\x80', '\x9d', '\xe9', '\x7f');
  Present();
  EXPECT_EQ(terminal.Row(0).substr(0, 19), "\u2190[2J\u263a \u20ac?\u00e9\u2302");
}

// On a light background the window is painted as the console shows it:
// light grey on black, not in the terminal's own (light) colours.
TEST_F(PresenterTest, OnALightBackgroundTheConsoleColoursArePaintedExplicitly) {
  presenter.SetDarkBackground(false);
  CrtStartUp(console);
  ClrScr();
  Write("grey");
  TextColor(15);
  Write("white");
  Present();
  EXPECT_EQ(terminal.Row(0).substr(0, 10), "greywhite ");
  for (int x : {0, 5, 12}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(terminal.Background(x, 0), 0) << "black, not the default";
    EXPECT_EQ(terminal.Background(x, 3), 0);
  }
  EXPECT_EQ(terminal.Foreground(0, 0), 7);
  EXPECT_EQ(terminal.Foreground(5, 0), 15);
}

// On a terminal where writing the bottom-right cell would scroll (wrap at
// once, no late wrap), a cell nothing wrote, scrolled onto a drawn corner,
// still blanks the corner's glyph.
TEST(PresenterCornerTest, ACellScrolledOntoAWrittenCornerBlanksIt) {
  OutputCapabilities early_wrap = OutputCapabilities::XtermClass();
  early_wrap.AutoWrap = true;
  early_wrap.WrapLate = false;
  early_wrap.EraseInBackground = false;  // blanks are written, not erased
  MemoryConsole console{20, 6, 0x07};
  Presenter presenter{20, 6, 0x07, early_wrap};
  presenter.SetDarkBackground(false);
  VirtualScreen terminal{20, 6};
  ByteSink sink;
  sink.SetObserver([](void* screen, std::string_view bytes) { static_cast<VirtualScreen*>(screen)->Feed(bytes); },
                   &terminal);
  console.FillCharacter('z', 1, Coord{19, 5});
  console.FillAttribute(0x07, 1, Coord{19, 5});
  presenter.Present(console, sink);
  ASSERT_EQ(terminal.Row(5).substr(19), "z");
  ASSERT_EQ(terminal.Row(0), std::string(20, ' ')) << "the corner written without scrolling";

  SmallRect all{0, 0, 19, 5};
  console.Scroll(SmallRect{0, 0, 19, 4}, all, Coord{0, 1}, CharInfo{' ', 0x07});
  presenter.Present(console, sink);
  EXPECT_EQ(terminal.Row(5), std::string(20, ' '));
}

}  // namespace
}  // namespace con

namespace con {
namespace {

// Terminals whose descriptions say what the presenter must mind, each on
// its real entry, read back through the emulator.
struct OnEntry {
  explicit OnEntry(const char* name)
      : presenter(20, 6, 0x07, OutputCapabilities::FromEntry(TerminfoEntry::Load(name))) {
    sink.SetObserver([](void* self, std::string_view bytes) { static_cast<OnEntry*>(self)->Feed(bytes); }, this);
    presenter.SetDarkBackground(false);
    CrtStartUp(console);
  }
  void Feed(std::string_view bytes) {
    terminal.Feed(bytes);
    sent += bytes;
  }
  void Present() {
    sent.clear();
    presenter.Present(console, sink);
  }

  MemoryConsole console{20, 6, 0x07};
  Presenter presenter;
  ByteSink sink;
  VirtualScreen terminal{20, 6};
  std::string sent;
};

// scoansi (8 colours, erases in the background colour, no moving in bold):
// the rows a scroll uncovers keep the painted black though the last cell
// drawn was bright (bold), which a move must end first.
TEST(PresenterOnEntries, AScrollUncoversRowsInThePaintedBackground) {
  OnEntry scoansi("scoansi");
  ClrScr();
  for (uint8_t y = 1; y <= 5; ++y) {
    GotoXY(1, y);
    Write("row ", static_cast<int>(y), " of the field");
  }
  TextColor(15);
  GotoXY(18, 6);
  Write("!");
  scoansi.Present();
  // The field moves down a row, as falling sprites do; the bright cell is
  // drawn last again.
  scoansi.console.Scroll(SmallRect{0, 0, 19, 4}, SmallRect{0, 0, 19, 5}, Coord{0, 1}, CharInfo{' ', 0x07});
  TextColor(7);
  GotoXY(1, 1);
  Write("new");
  scoansi.Present();
  ASSERT_LT(scoansi.sent.size(), 40u) << "the terminal scrolled the rows: " << ::testing::PrintToString(scoansi.sent);
  EXPECT_EQ(scoansi.terminal.Row(1).substr(0, 15), "row 1 of the fi");
  for (int x : {0, 5, 10, 19}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(scoansi.terminal.Background(x, 0), 0) << "painted black, not the terminal's default";
  }
}

// With the console's colours painted, the blanks a deletion brings in at
// the row's end must be painted too: where erases fill with the current
// background (xterm-256color) the stretch is deleted; where they fill with
// the terminal's default (screen) the cells are drawn instead.
TEST(PresenterOnEntries, DeletedCharactersBringInThePaintedBackground) {
  for (const char* name : {"xterm-256color", "screen"}) {
    SCOPED_TRACE(name);
    OnEntry on(name);
    ClrScr();
    Write("10 /A\\     <#=#> x");
    GotoXY(1, 6);
    TextAttr = 0x47;  // drawn last: the pen ends on red
    Write("!");
    on.Present();
    TextAttr = 0x07;
    ClrScr();
    Write("10<#=#> x");
    GotoXY(1, 6);
    TextAttr = 0x47;
    Write("!");
    TextAttr = 0x07;
    on.Present();
    EXPECT_EQ(on.sent.find("\x1b[9P") != std::string::npos, std::string(name) == "xterm-256color")
        << ::testing::PrintToString(on.sent);
    EXPECT_EQ(on.terminal.Row(0), "10<#=#> x           ");
    for (int x : {9, 15, 19}) {
      SCOPED_TRACE(x);
      EXPECT_EQ(on.terminal.Background(x, 0), 0) << "painted black, not the terminal's default";
    }
  }
}

// A beam going from a column of rows, on ansi (a step left or down costs
// three bytes): each row is erased to its end with the cursor where it
// already is, then one step down; a blank written there would leave the
// cursor one column right, and coming back costs more than the blank saved.
TEST(PresenterOnEntries, AColumnGoingIsErasedWhereTheCursorAlreadyIs) {
  OnEntry ansi("ansi");
  ansi.presenter.SetDarkBackground(true);
  ClrScr();
  for (uint8_t y = 1; y <= 5; ++y) {
    GotoXY(10, y);
    Write("|");
  }
  GotoXY(10, 6);
  ansi.Present();
  ClrScr();
  GotoXY(10, 6);
  ansi.Present();
  for (int y = 0; y < 5; ++y) EXPECT_EQ(ansi.terminal.Row(y), std::string(20, ' '));
  EXPECT_EQ(ansi.sent.find("\x1b[D"), std::string::npos) << ::testing::PrintToString(ansi.sent);
  EXPECT_LE(ansi.sent.size(), 8 + 5 * 6u) << ::testing::PrintToString(ansi.sent);
}

// wy160-tek overstrikes (a blank written over a glyph adds to it) and has
// no erase but clearing the screen: a glyph that goes clears the screen,
// and what stays is drawn again.
TEST(PresenterOnEntries, OnAnOverstrikingTerminalAGlyphGoesWithAClear) {
  OnEntry tek("wy160-tek");
  ClrScr();
  GotoXY(1, 1);
  Write("abc");
  GotoXY(1, 3);
  Write("stays");
  tek.Present();
  GotoXY(1, 1);
  Write("   ");
  tek.Present();
  EXPECT_NE(tek.sent.find("\x1b\x0c"), std::string::npos) << "cleared: " << ::testing::PrintToString(tek.sent);
  EXPECT_NE(tek.sent.find("stays"), std::string::npos) << "drawn again";
  EXPECT_EQ(tek.sent.find("   "), std::string::npos) << "no blank written over a glyph";
}

}  // namespace
}  // namespace con
