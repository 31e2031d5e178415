// The scroll search on small screens: which band of rows it has the
// terminal scroll, and the way it sends, on the xterm repertoire and on
// terminals with fewer ways.
#include "console/terminal/output/scroll_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/output/cell_look.h"

namespace con {
namespace {

constexpr int Width = 12;

// A screen from text, a string a row ('.' a cell nothing wrote), every
// row padded with blanks to the width.
std::vector<Cell> Screen(const std::vector<std::string>& rows) {
  std::vector<Cell> cells;
  for (const std::string& row : rows)
    for (int x = 0; x < Width; ++x) {
      char c = x < static_cast<int>(row.size()) ? row[x] : ' ';
      cells.push_back(c == '.' ? Cell{' ', false, 0x07} : Cell{static_cast<uint8_t>(c), true, 0x07});
    }
  return cells;
}

// The search over one frame, as the presenter runs it, from a cursor at
// the top left.
struct Search {
  explicit Search(OutputCapabilities repertoire, int rows)
      : capabilities(std::move(repertoire)),
        planner(capabilities, costs),
        pen(capabilities, 0x07),
        writer(costs, planner, pen),
        search(capabilities, writer, rows) {}

  bool Find(const std::vector<std::string>& shown_rows, const std::vector<std::string>& wanted_rows, ScrollBand& band) {
    shown = Screen(shown_rows);
    wanted = Screen(wanted_rows);
    int rows = static_cast<int>(wanted_rows.size());
    uint32_t plain = LookOf(Cell{' ', true, 0x07});
    measure.Measure(wanted.data(), shown.data(), Width, Width, rows, plain);
    search.StartFrame({wanted.data(), shown.data(), Width, Width, rows, &measure, plain});
    return search.Find(TerminalCursor{true, 0, 0}, band);
  }

  OutputCapabilities capabilities;
  CapabilityCosts costs;
  CursorPlanner planner;
  TerminalPen pen;
  CapabilityWriter writer;
  ScrollSearch search;
  FrameMeasure measure;
  std::vector<Cell> shown, wanted;
};

// Ten rows: a sprite of three distinct rows between rows that stay where
// they are (a band over blank rows alone could reach further, at no cost).
const std::vector<std::string> SpriteHigh = {"top0", "top1", " /=====\\", " |#ship#|", " \\=====/",
                                             "",     "",     "bot7",      "bot8",      "bot9"};
const std::vector<std::string> SpriteOneDown = {"top0",      "top1", "",     " /=====\\", " |#ship#|",
                                                " \\=====/", "",     "bot7", "bot8",      "bot9"};
const std::vector<std::string> SpriteLow = {"top0",      "top1",      "",     "",     " /=====\\",
                                            " |#ship#|", " \\=====/", "bot7", "bot8", "bot9"};

TEST(ScrollSearch, FindsTheBandThatMovedWhereScrollingItSaves) {
  struct Case {
    const char* what;
    std::vector<std::string> shown, wanted;
    bool found;
    ScrollBand band;
  } cases[] = {
      {"the sprite one row down", SpriteHigh, SpriteOneDown, true, {2, 5, 1}},
      {"the sprite two rows down", SpriteHigh, SpriteLow, true, {2, 6, 2}},
      {"the sprite two rows up", SpriteLow, SpriteHigh, true, {2, 6, -2}},
      {"nothing moved", SpriteHigh, SpriteHigh, false, {}},
      {"new rows, no moved copy of any",
       SpriteHigh,
       {"top0", "top1", "  *******", "  *******", "  *******", "", "", "bot7", "bot8", "bot9"},
       false,
       {}},
      {"moved, but too little to pay for the scroll",
       {"top0", "x", "", "", "", "", "", "bot7", "bot8", "bot9"},
       {"top0", "", "x", "", "", "", "", "bot7", "bot8", "bot9"},
       false,
       {}},
      {"four rows is further than the search looks",
       {"top0", " /=====\\", " |#ship#|", " \\=====/", "mid4", "mid5", "", "", "", "bot9"},
       {"top0", "", "", "", "mid4", " /=====\\", " |#ship#|", " \\=====/", "", "bot9"},
       false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Search search(OutputCapabilities::XtermClass(), 10);
    ScrollBand band;
    ASSERT_EQ(search.Find(c.shown, c.wanted, band), c.found)
        << "band " << band.Top << ".." << band.Bottom << " by " << band.Shift;
    if (c.found) {
      EXPECT_EQ(band.Top, c.band.Top);
      EXPECT_EQ(band.Bottom, c.band.Bottom);
      EXPECT_EQ(band.Shift, c.band.Shift);
    }
  }
}

TEST(ScrollSearch, ScrollsOnlyTheWaysTheTerminalHas) {
  OutputCapabilities region_only = OutputCapabilities::XtermClass();
  region_only.InsertLine = region_only.InsertLines = region_only.DeleteLine = region_only.DeleteLines = "";
  OutputCapabilities lines_only = OutputCapabilities::XtermClass();
  lines_only.ScrollRegion = "";
  OutputCapabilities neither = lines_only;
  neither.InsertLine = neither.InsertLines = neither.DeleteLine = neither.DeleteLines = "";
  struct Case {
    const char* what;
    OutputCapabilities capabilities;
    bool found;
    std::string sent;  // the band {2, 5, 1} sent from the top left
  } cases[] = {
      // A region around the band, a reverse index at its top, the region
      // back to the whole screen.
      {"a scrolling region, and lines cost more", region_only, true, "\x1b[3;6r\x1b[3;1H\x1bM\x1b[1;10r"},
      // Down to the band's last row and a line deleted there, up to its
      // top and a line inserted.
      {"lines deleted and inserted", lines_only, true, "\x1b[5B\x1b[M\x1b[3A\x1b[L"},
      {"no way to scroll", neither, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Search search(c.capabilities, 10);
    ScrollBand band;
    ASSERT_EQ(search.Find(SpriteHigh, SpriteOneDown, band), c.found);
    if (!c.found) {
      EXPECT_EQ(search.search.Cost(ScrollBand{2, 5, 1}, TerminalCursor{true, 0, 0}), CapabilityCosts::None);
      continue;
    }
    std::string bytes;
    TerminalCursor cursor{true, 0, 0};
    search.search.Send(band, bytes, cursor);
    EXPECT_EQ(bytes, c.sent);
    EXPECT_EQ(search.search.Cost(band, TerminalCursor{true, 0, 0}), bytes.size()) << "weighed as sent";
  }
}

}  // namespace
}  // namespace con
