// The colour strings the pen sends, as each kind of terminal has them.
#include "console/terminal/output/terminal_pen.h"

#include <gtest/gtest.h>

#include <string>

namespace con {
namespace {

constexpr uint16_t Own = 0x07;

struct Step {
  uint16_t attribute;
  std::string bytes;
};

void Check(const OutputCapabilities& capabilities, bool paint_own, std::initializer_list<Step> steps) {
  TerminalPen pen(capabilities, Own);
  pen.PaintOwnColours(paint_own);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.attribute);
    std::string out;
    pen.Set(step.attribute, out);
    EXPECT_EQ(out, step.bytes);
  }
}

TEST(TerminalPen, SixteenColours) {
  Check(OutputCapabilities::XtermClass(), false,
        {
            {0x07, "\x1b[m"},               // unknown: plain; the own colours are the defaults
            {0x07, ""},                     // no change, nothing
            {0x0F, "\x1b[97m"},             // bright white
            {0x1E, "\x1b[93m\x1b[44m"},     // yellow on blue
            {0x17, "\x1b[39;49m\x1b[44m"},  // own grey on blue: the default pair, blue again
            {0x07, "\x1b[39;49m"},          // the own colours: the default pair
            {0x04, "\x1b[31m"},             // red: the console's 4 is the palette's 1
        });
}

TEST(TerminalPen, OwnColoursPainted) {
  Check(OutputCapabilities::XtermClass(), true,
        {
            {0x07, "\x1b[m\x1b[37m\x1b[40m"},  // grey on black, painted
            {0x0F, "\x1b[97m"},
            {0x07, "\x1b[37m"},
        });
}

// The Linux console's 8 colours: bright as bold; bold ends only with sgr0.
TEST(TerminalPen, EightColoursBrightAsBold) {
  TerminfoEntry linux = TerminfoEntry::Load("linux");
  ASSERT_TRUE(linux.Valid());
  Check(OutputCapabilities::FromEntry(linux), false,
        {
            {0x07, "\x1b[m\x0f"},
            {0x0F, "\x1b[1m\x1b[37m"},
            {0x0C, "\x1b[31m"},            // bright red: still bold
            {0x04, "\x1b[m\x0f\x1b[31m"},  // dark red: bold off, colour again
            {0x94, "\x1b[44m"},            // a bright background: its base colour
        });
}

// iris-color forbids bold with colour (ncv 33): a bright foreground is its
// base colour, never bold.
TEST(TerminalPen, EightColoursWhereBoldMayNotGoWithColour) {
  TerminfoEntry iris = TerminfoEntry::Load("iris-color");
  ASSERT_TRUE(iris.Valid());
  Check(OutputCapabilities::FromEntry(iris), false,
        {
            {0x07, "\x1b[m"},
            {0x0F, "\x1b[37m"},
            {0x0C, "\x1b[31m"},
            {0x04, ""},  // dark red looks the same: nothing to change
        });
}

// vt100: no colours, nothing but the first plain.
TEST(TerminalPen, NoColoursSendNothing) {
  TerminfoEntry vt100 = TerminfoEntry::Load("vt100");
  ASSERT_TRUE(vt100.Valid());
  Check(OutputCapabilities::FromEntry(vt100), true, {{0x07, "\x1b[m\x0f"}, {0x0F, ""}, {0x1E, ""}});
}

// Erases leave the own blank: on the default background where the own
// colours are the defaults; painted only where the terminal erases in the
// current colour.
TEST(TerminalPen, ErasesMakeTheOwnBlankOnlyWhereTheyCan) {
  OutputCapabilities xterm = OutputCapabilities::XtermClass();
  TerminalPen pen(xterm, Own);
  std::string out;
  pen.Set(0x1E, out);
  out.clear();
  EXPECT_TRUE(pen.SetForErase(out));
  EXPECT_EQ(out, "\x1b[39;49m");
  pen.PaintOwnColours(true);
  pen.Set(0x1E, out);
  out.clear();
  EXPECT_TRUE(pen.SetForErase(out));
  EXPECT_EQ(out, "\x1b[37m\x1b[40m");
  xterm.EraseInBackground = false;
  TerminalPen no_bce(xterm, Own);
  no_bce.PaintOwnColours(true);
  EXPECT_FALSE(no_bce.SetForErase(out));
}

}  // namespace
}  // namespace con
