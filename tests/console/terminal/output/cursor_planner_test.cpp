// The cheapest cursor moves among those a terminal declares, written out.
#include "console/terminal/output/cursor_planner.h"

#include <gtest/gtest.h>

#include <string>

namespace con {
namespace {

// Columns and rows count from 0, while the bytes sent count from 1: column 9, row 4 is
// "\x1b[5;10H". The rewrite field is the price of writing the cells in between again, or No where
// that cannot be done.
struct Move {
  const char* what;
  bool known;
  int from_x, from_y, x, y;
  unsigned rewrite;
  std::string bytes;
};

// One planner and one cost table serve all moves of a terminal, so later moves may be priced from
// remembered costs.
void Check(const OutputCapabilities& capabilities, std::initializer_list<Move> moves) {
  CapabilityCosts costs;
  CursorPlanner planner(capabilities, costs);
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    CursorPlanner::Plan plan = planner.Cheapest(m.known, m.from_x, m.from_y, m.x, m.y, m.rewrite);
    std::string bytes;
    planner.Append(plan, m.from_x, m.from_y, m.x, m.y, bytes);
    // Append sends nothing for cells to be rewritten, so a marker shows that this way was chosen.
    if (plan.Horizontal == CursorPlanner::Across::Rewrite) bytes += "<rewrite>";
    EXPECT_EQ(bytes, m.bytes);
    // The price a plan was chosen by must be the number of bytes it sends. A rewrite is left out,
    // because the marker is not what would be sent.
    if (plan.Horizontal != CursorPlanner::Across::Rewrite) {
      EXPECT_EQ(plan.Cost, bytes.size());
    }
  }
}

constexpr unsigned No = CursorPlanner::NoWay;

// The shortest way wins: a rewrite at 2 beats the 4 bytes of "\x1b[2C", and "\x1b[3d" beats the 5
// bytes of "\x1b[28A". On the way from column 70 to 30 the column address and the counted move
// left both take 5 bytes, and the address is expected.
TEST(CursorPlanner, XtermClass) {
  Check(OutputCapabilities::XtermClass(),
        {
            {"nowhere known: absolute", false, 0, 0, 9, 4, No, "\x1b[5;10H"},
            {"nowhere known, to the corner: home", false, 0, 0, 0, 0, No, "\x1b[H"},
            {"already there", true, 5, 3, 5, 3, No, ""},
            {"first column: carriage return", true, 10, 3, 0, 3, No, "\r"},
            {"one left: backspace", true, 10, 3, 9, 3, No, "\b"},
            {"two right: counted", true, 10, 3, 12, 3, No, "\x1b[2C"},
            {"one right: the step", true, 10, 3, 11, 3, No, "\x1b[C"},
            {"two right, cheaper rewritten", true, 10, 3, 12, 3, 2, "<rewrite>"},
            {"far back: column address", true, 70, 3, 30, 3, No, "\x1b[31G"},
            {"two rows down to the first column: CR and line feeds", true, 40, 3, 0, 5, No, "\r\n\n"},
            {"two rows down, same column: counted", true, 10, 3, 10, 5, No, "\x1b[2B"},
            {"one row up", true, 10, 3, 10, 2, No, "\x1b[A"},
            {"up and across: row address beats the counts", true, 40, 30, 40, 2, No, "\x1b[3d"},
            {"far away: absolute", true, 70, 20, 3, 2, No, "\x1b[3;4H"},
        });
}

// The Linux console: counted right and down moves and column addresses, no
// counted left or up moves, so steps.
TEST(CursorPlanner, LinuxConsole) {
  // Read from the terminal descriptions installed on the machine; the assertion ends the test
  // before an entry that failed to load is used.
  TerminfoEntry linux = TerminfoEntry::Load("linux");
  ASSERT_TRUE(linux.Valid());
  Check(OutputCapabilities::FromEntry(linux),
        {
            {"three left: backspaces", true, 10, 3, 7, 3, No, "\b\b\b"},
            {"one up: the step", true, 10, 3, 10, 2, No, "\x1b[A"},
            {"down one, same column: counted (its step is a line feed)", true, 10, 3, 10, 4, No, "\x1b[1B"},
        });
}

// vt100: no column or row address, cup padded (the padding is not sent).
TEST(CursorPlanner, Vt100) {
  TerminfoEntry vt100 = TerminfoEntry::Load("vt100");
  ASSERT_TRUE(vt100.Valid());
  // Without a column address, 40 columns back are counted in 5 bytes. From column 120 to 1, a
  // carriage return and one step take 4 bytes where the counted "\x1b[119D" takes 6.
  Check(OutputCapabilities::FromEntry(vt100),
        {
            {"far back: counted left", true, 70, 3, 30, 3, No, "\x1b[40D"},
            {"far back to the second column: CR and a step", true, 120, 3, 1, 3, No, "\r\x1b[C"},
            {"nowhere known", false, 0, 0, 9, 4, No, "\x1b[5;10H"},
        });
}

}  // namespace
}  // namespace con
