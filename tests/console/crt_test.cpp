/*
 * Drives the screen and key routines against a console held in memory, then checks its cells, its
 * cursor and the key bytes returned. The routines take no console argument: they work on the one
 * last given to CrtStartUp, which the fixture calls before each test and two tests call again with
 * a console of their own. Screen tests write and look at cells; key tests queue input records and
 * read them back as bytes.
 */
#include "console/crt.h"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_console.h"
#include "tests/support/key_records.h"

namespace con {
namespace {

class CrtTest : public ::testing::Test {
 protected:
  void SetUp() override { CrtStartUp(screen); }

  // Window cell (x, y), 1-based.
  const Cell& At(int x, int y) { return screen.At(x - 1, y - 1); }
  // The console counts from 0; adding 1 gives the coordinates GotoXY takes.
  std::pair<int, int> Cursor() { return {screen.Cursor().X + 1, screen.Cursor().Y + 1}; }
  std::string RowText(int y, int from, int count) { return screen.Row(y - 1).substr(from - 1, count); }

  MemoryConsole screen{80, 25, 0x07};
};

TEST_F(CrtTest, GotoXYMovesOnlyInsideTheWindow) {
  struct Case {
    uint8_t x, y;
    bool moves;
  } cases[] = {
      {80, 25, true}, {1, 1, true}, {81, 1, false}, {1, 26, false}, {0, 0, false}, {0, 5, false}, {5, 0, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << "GotoXY(" << int(c.x) << ", " << int(c.y) << ")");
    // A known starting place that no case names, so a refused move shows as a cursor still at (7,
    // 9).
    GotoXY(7, 9);
    GotoXY(c.x, c.y);
    auto expected = c.moves ? std::pair<int, int>{c.x, c.y} : std::pair<int, int>{7, 9};
    EXPECT_EQ(Cursor(), expected);
  }
}

// A frame with nothing new is not worked out: the console says whether
// anything was written or the cursor moved since it was last asked.
TEST_F(CrtTest, SaysWhetherAnythingWasWrittenSinceItWasLastAsked) {
  struct Case {
    const char* what;
    void (*statement)();
    bool written;
  } cases[] = {
      {"nothing", [] {}, false},
      {"the cursor set where it is", [] { GotoXY(3, 4); }, false},
      {"a refused move", [] { GotoXY(0, 0); }, false},
      {"the cursor moved", [] { GotoXY(5, 4); }, true},
      {"a character written", [] { Write("x"); }, true},
      {"the window cleared", [] { ClrScr(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GotoXY(3, 4);
    // Clears what the GotoXY above may have left, so that only the statement under test counts.
    screen.TakeWritten();
    c.statement();
    EXPECT_EQ(screen.TakeWritten(), c.written);
    EXPECT_FALSE(screen.TakeWritten()) << "taken once";
  }
}

TEST_F(CrtTest, RefusedGotoWritesAtTheCursor) {
  ClrScr();
  GotoXY(0, 0);
  // The refused move left the cursor at (1, 1), where ClrScr put it, so the two digits fill
  // columns 1 and 2 and the cursor ends in column 3.
  Write(10);
  EXPECT_EQ(RowText(1, 1, 3), "10 ");
  EXPECT_EQ(Cursor(), std::make_pair(3, 1));
}

TEST_F(CrtTest, IntegersAreDecimalWithoutPadding) {
  struct Case {
    int value;
    const char* text;
  } cases[] = {{-32768, "-32768"}, {0, "0"}, {10, "10"}, {32767, "32767"}};
  for (auto c : cases) {
    ClrScr();
    Write(rt::Int16(c.value));
    // Comparing seven characters, one more than the longest number has, also shows that nothing is
    // written after it.
    EXPECT_EQ(RowText(1, 1, 7), (std::string(c.text) + "       ").substr(0, 7)) << c.value;
  }
}

TEST_F(CrtTest, LastColumnWrapsAndBottomRightScrolls) {
  ClrScr();
  GotoXY(80, 3);
  Write('a');
  EXPECT_EQ(At(80, 3).Char, 'a');
  EXPECT_EQ(Cursor(), std::make_pair(1, 4));

  GotoXY(1, 1);
  Write('t');
  GotoXY(80, 25);
  // Filling the last cell moves every row up by one: z goes from row 25 to 24, a from row 3 to 2,
  // and t in row 1 is lost.
  Write('z');
  EXPECT_EQ(At(80, 24).Char, 'z') << "the window moved up a row";
  EXPECT_EQ(At(80, 2).Char, 'a');
  EXPECT_EQ(At(1, 1).Char, ' ') << "row 1 scrolled away";
  EXPECT_EQ(RowText(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Cursor(), std::make_pair(1, 25));
}

TEST_F(CrtTest, GameOverLine) {
  ClrScr();
  WriteLn("Game Over!");
  EXPECT_EQ(RowText(1, 1, 11), "Game Over! ");
  EXPECT_EQ(Cursor(), std::make_pair(1, 2));

  GotoXY(1, 25);
  WriteLn("Game Over!");
  EXPECT_EQ(RowText(24, 1, 10), "Game Over!") << "the line end scrolled once";
  EXPECT_EQ(Cursor(), std::make_pair(1, 25));
}

TEST_F(CrtTest, ControlBytes) {
  ClrScr();
  GotoXY(1, 5);
  Write('\b');
  EXPECT_EQ(Cursor(), std::make_pair(1, 5)) << "backspace stops at the left edge";
  // The letters take columns 1 and 2 and leave the cursor in column 3; the backspace brings it
  // back to column 2, onto the b.
  Write("ab\b");
  EXPECT_EQ(Cursor(), std::make_pair(2, 5));
  EXPECT_EQ(At(2, 5).Char, 'b') << "backspace does not erase";
  Write('\a');
  EXPECT_EQ(Cursor(), std::make_pair(2, 5));
  Write('\t');
  EXPECT_EQ(At(2, 5).Char, '\t') << "a tab fills one cell";
  EXPECT_EQ(Cursor(), std::make_pair(3, 5));

  GotoXY(7, 25);
  Write('q');
  GotoXY(7, 25);
  Write('\n');
  EXPECT_EQ(At(7, 24).Char, 'q') << "a line feed on the last row scrolls";
  EXPECT_EQ(Cursor(), std::make_pair(7, 25)) << "and keeps the column";
}

TEST_F(CrtTest, CellsTakeTextAttrAndClearingKeepsOutsideCells) {
  // The window is columns 2 to 11 and rows 1 to 5 of a 20 by 10 buffer, counted from 0. WindMinX
  // and WindMaxY count from 1, which makes them 3 and 6.
  MemoryConsole framed(20, 10, SmallRect{2, 1, 11, 5}, 0x1F);
  CrtStartUp(framed);
  EXPECT_EQ(WindMinX, 3u);
  EXPECT_EQ(WindMaxY, 6u);
  ClrScr();
  EXPECT_FALSE(framed.At(1, 1).Written) << "left of the window";
  EXPECT_FALSE(framed.At(2, 6).Written) << "below the window";
  EXPECT_EQ(framed.At(2, 1), (Cell{' ', true, 0x1F}));
  EXPECT_EQ(framed.Cursor().X, 2);
  TextColor(4);
  Write('R');
  EXPECT_EQ(framed.At(2, 1), (Cell{'R', true, 0x14}));
  // A full window scrolls within its bounds only.
  GotoXY(10, 5);
  // Window position (10, 5) is buffer cell (11, 5), the last of the window, so the write scrolls
  // and the character ends in row 4.
  Write('!');
  EXPECT_EQ(framed.At(11, 4).Char, '!');
  EXPECT_FALSE(framed.At(12, 4).Written);
}

TEST_F(CrtTest, TextColorKeepsTheBackground) {
  // The expected value keeps bits 4 to 6 of the old attribute and takes bits 0 to 3 and bit 7 from
  // the color. So 0xF0 with 15 gives 0x70 + 0x0F = 0x7F, losing the old bit 7, while 143, which is
  // 0x8F, sets it.
  struct Case {
    uint8_t before, color, after;
  } cases[] = {
      {0x1F, 4, 0x14},
      {0xF0, 15, 0x7F},
      {0x07, 143, 0x8F},
      {0x07, 0, 0x00},
  };
  for (auto c : cases) {
    TextAttr = c.before;
    TextColor(c.color);
    EXPECT_EQ(TextAttr, c.after) << int(c.before) << " / " << int(c.color);
  }
}

// --- keys -------------------------------------------------------------------

class KeyTest : public CrtTest {
 protected:
  // Asking KeyPressed before each ReadKey keeps ReadKey from waiting on an empty queue. It also
  // collects the second byte of a two-byte key, since KeyPressed stays true while that byte is
  // pending.
  std::vector<int> ReadAll() {
    std::vector<int> bytes;
    while (KeyPressed()) bytes.push_back(ReadKey());
    return bytes;
  }
};

TEST_F(KeyTest, ArrowKeyIsTwoBytesAndTheSecondIsPending) {
  screen.QueueInput(KeyPress(38, 72, 0, ENHANCED_KEY));
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(screen.GetNumberOfInputEvents(), 0u);
  EXPECT_TRUE(KeyPressed()) << "the code byte waits without the console";
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyTest, KeysGiveTheirBytes) {
  const uint32_t shift = SHIFT_PRESSED, ctrl = LEFT_CTRL_PRESSED, alt = LEFT_ALT_PRESSED;
  // A key gives either its character or a 0 followed by a code. The code may be the scan code, as
  // 59 for F1, or a translated one: F12 has scan code 88 and gives 134, and Ctrl+Up has 72 and
  // gives 141. A modifier can also replace the character, as with Alt+1, which gives 0 and 120.
  // With Alt, a scan code that has no translation, such as 84, comes out unchanged.
  struct Case {
    const char* name;
    InputRecord key;
    std::vector<int> bytes;
  } cases[] = {
      {"Space", KeyPress(32, 57, ' '), {32}},
      {"Escape", KeyPress(27, 1, 27), {27}},
      {"Enter", KeyPress(13, 28, 13), {13}},
      {"keypad Enter", KeyPress(13, 28, 13, ENHANCED_KEY), {0, 28}},
      {"letter", KeyPress('A', 30, 'a'), {'a'}},
      {"Shift+Tab", KeyPress(9, 15, 9, shift), {0, 15}},
      {"F1", KeyPress(112, 59, 0), {0, 59}},
      {"F12", KeyPress(123, 88, 0), {0, 134}},
      {"Ctrl+Up", KeyPress(38, 72, 0, ctrl | ENHANCED_KEY), {0, 141}},
      {"Ctrl+Home", KeyPress(36, 71, 0, ctrl | ENHANCED_KEY), {0, 119}},
      {"Ctrl+Tab", KeyPress(9, 15, 9, ctrl), {9}},
      {"Shift+F1", KeyPress(112, 59, 0, shift), {0, 84}},
      {"Shift+F11", KeyPress(122, 87, 0, shift), {0, 135}},
      {"left Alt+1", KeyPress('1', 2, '1', alt), {0, 120}},
      {"Alt+Ctrl+F1", KeyPress(112, 59, 0, alt | ctrl), {0, 104}},
      {"Alt+letter", KeyPress('X', 45, 'x', alt), {0, 45}},
      {"Alt+Enter", KeyPress(13, 28, 13, alt), {0, 166}},
      {"Alt+F12", KeyPress(123, 88, 0, alt), {0, 140}},
      {"Ctrl+F12", KeyPress(123, 88, 0, ctrl), {0, 138}},
      {"Alt unlisted stays", KeyPress(46, 83 + 1, 0, alt), {0, 84}},
      {"Ctrl keypad plus", KeyPress(107, 78, 0, ctrl), {0, 78}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen.QueueInput(c.key);
    EXPECT_EQ(ReadAll(), c.bytes);
  }
}

TEST_F(KeyTest, ModifiersAloneAndReleasesGiveNothing) {
  for (uint16_t vk : {16, 17, 18, 20, 144, 145}) {
    screen.QueueInput(KeyPress(vk, 0, 0));
    screen.QueueInput(KeyRelease(vk, 0));
  }
  screen.QueueInput(KeyRelease('A', 30));
  screen.QueueInput(InputRecord{MOUSE_EVENT, {}});
  // One call has to discard all the queued records that give no key; the empty queue afterwards
  // shows that it did.
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(screen.GetNumberOfInputEvents(), 0u);
}

TEST_F(KeyTest, AltKeypadComposesACode) {
  struct Case {
    std::vector<uint16_t> scans;
    std::vector<int> bytes;
  } cases[] = {
      {{77, 76}, {65}},      // 6, 5
      {{81, 82, 82}, {44}},  // 3, 0, 0: 300 mod 256
      {{82}, {}},            // 0 alone gives nothing
  };
  for (auto& c : cases) {
    // Alt goes down, the digits follow and the code comes when Alt is released: scan codes 77 and
    // 76 are 6 and 5, and 6 * 10 + 5 = 65.
    screen.QueueInput(KeyPress(18, 56, 0, LEFT_ALT_PRESSED));
    for (uint16_t scan : c.scans) screen.QueueInput(KeyPress(96, scan, 0, LEFT_ALT_PRESSED));
    screen.QueueInput(KeyRelease(18, 56));
    EXPECT_EQ(ReadAll(), c.bytes);
    // This state lives outside the fixture, so it is cleared here to keep digits of one case out
    // of the next.
    DoingNumChars = false;
    DoingNumCode = 0;
  }
}

TEST_F(KeyTest, OneKeyPerCallLeavesTheRestQueued) {
  screen.QueueInput(KeyPress('A', 30, 'a'));
  screen.QueueInput(KeyPress('B', 48, 'b'));
  ASSERT_TRUE(KeyPressed());
  // KeyPressed has taken the first record to answer and holds its byte; the second stays in the
  // console until the second ReadKey.
  EXPECT_EQ(screen.GetNumberOfInputEvents(), 1u);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 'b');
}

TEST_F(KeyTest, ReadKeyWaitsForAKey) {
  struct LateKey : MemoryConsole {
    using MemoryConsole::MemoryConsole;
    void Sleep(uint32_t ms) override {
      MemoryConsole::Sleep(ms);
      // ReadKey does not return until a key comes, so the key is queued from inside its own wait.
      // The total must be exactly 5 at some call, which sleeps of 1 ms ensure.
      if (SleptMilliseconds() == 5) QueueInput(KeyPress(32, 57, ' '));
    }
  } late(80, 25);
  CrtStartUp(late);
  EXPECT_EQ(ReadKey(), 32);
  EXPECT_EQ(late.SleptMilliseconds(), 5u) << "polled every millisecond";
  // Delay sleeps through the same console, so its 60 ms add to the 5 already counted.
  Delay(60);
  EXPECT_EQ(late.SleptMilliseconds(), 65u);
}

}  // namespace
}  // namespace con
