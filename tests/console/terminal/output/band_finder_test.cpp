// The search for moved rows on small screens: which band of rows it has the
// terminal scroll, and the way it sends, on the xterm repertoire and on
// terminals with fewer ways.
#include "console/terminal/output/band_finder.h"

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
        scroller(capabilities, writer, rows) {}

  // The bands found, top first.
  std::vector<ScrollBand> Find(const std::vector<std::string>& shown_rows,
                               const std::vector<std::string>& wanted_rows) {
    int rows = static_cast<int>(wanted_rows.size());
    ShownScreen shown(Width, rows, Cell{' ', true, 0x07});
    std::vector<Cell> shown_cells = Screen(shown_rows);
    for (int y = 0; y < rows; ++y) shown.Erase(y, 0, Width - 1, &shown_cells[static_cast<size_t>(y) * Width]);
    wanted = Screen(wanted_rows);
    uint32_t plain = LookOf(Cell{' ', true, 0x07});
    shown.StartFrame(Width, plain);
    measure.Measure(wanted.data(), shown, Width, Width, rows, plain);
    ScrollBand bands[MaxBands];
    int count = finder.Find({wanted.data(), Width, Width, rows, &measure, &shown, plain}, scroller,
                            TerminalCursor{true, 0, 0}, bands);
    return std::vector<ScrollBand>(bands, bands + count);
  }

  OutputCapabilities capabilities;
  CapabilityCosts costs;
  CursorPlanner planner;
  TerminalPen pen;
  CapabilityWriter writer;
  BandScroller scroller;
  BandFinder finder;
  FrameMeasure measure;
  std::vector<Cell> wanted;
};

// Ten rows: a sprite of three distinct rows between rows that stay where
// they are (a band over blank rows alone could reach further, at no cost).
const std::vector<std::string> SpriteHigh = {"top0", "top1", " /=====\\", " |#ship#|", " \\=====/",
                                             "",     "",     "bot7",      "bot8",      "bot9"};
const std::vector<std::string> SpriteOneDown = {"top0",      "top1", "",     " /=====\\", " |#ship#|",
                                                " \\=====/", "",     "bot7", "bot8",      "bot9"};
const std::vector<std::string> SpriteLow = {"top0",      "top1",      "",     "",     " /=====\\",
                                            " |#ship#|", " \\=====/", "bot7", "bot8", "bot9"};

std::string Shown(const std::vector<ScrollBand>& bands) {
  std::string shown;
  for (const ScrollBand& b : bands)
    shown += "[" + std::to_string(b.Top) + ".." + std::to_string(b.Bottom) + " by " + std::to_string(b.Shift) + "]";
  return shown;
}

// A sprite falls in the upper rows while a ship climbs in the lower ones:
// two bands, the lower one stretched down to the bottom row over rows
// that gain as much with it as without, so a line deleted at its top
// scrolls it.
const std::vector<std::string> FallAndClimbBefore = {"", " \\=V=/", "  \\_/", "", "", "", "", "   /A\\", "  <#=#>", ""};
const std::vector<std::string> FallAndClimbAfter = {"", "", " \\=V=/", "  \\_/", "", "", "   /A\\", "  <#=#>", "", ""};

TEST(BandFinder, FindsTheBandsThatMovedWhereScrollingThemSaves) {
  struct Case {
    const char* what;
    std::vector<std::string> shown, wanted;
    std::string bands;  // as Shown gives them
  } cases[] = {
      {"the sprite one row down", SpriteHigh, SpriteOneDown, "[2..5 by 1]"},
      {"the sprite two rows down", SpriteHigh, SpriteLow, "[2..6 by 2]"},
      {"the sprite two rows up", SpriteLow, SpriteHigh, "[2..6 by -2]"},
      {"one sprite falls, another climbs", FallAndClimbBefore, FallAndClimbAfter, "[0..3 by 1][6..9 by -1]"},
      {"the field falls as the beam through it goes: rows that land nearly right (the beam's cell to erase) ride along",
       {"10", "     *", " \\=V=/ *", "  \\_/  *", "     *", "     *", "  \\=V=/*", "   \\_/ *", "     ^", "    /A\\",
        "   <#=#>", ""},
       {"10", "", "", " \\=V=/", "  \\_/", "", "", "  \\=V=/", "   \\_/", "     ^", "    /A\\", "   <#=#>"},
       "[1..11 by 1]"},
      {"nothing moved", SpriteHigh, SpriteHigh, ""},
      {"new rows, no moved copy of any",
       SpriteHigh,
       {"top0", "top1", "  *******", "  *******", "  *******", "", "", "bot7", "bot8", "bot9"},
       ""},
      {"moved, but too little to pay for the scroll",
       {"top0", "x", "", "", "", "", "", "bot7", "bot8", "bot9"},
       {"top0", "", "x", "", "", "", "", "bot7", "bot8", "bot9"},
       ""},
      {"four rows down: what fell over several ticks shown at once",
       {"top0", " /=====\\", " |#ship#|", " \\=====/", "mid4", "mid5", "", "", "", "bot9"},
       {"top0", "", "", "", "mid4", " /=====\\", " |#ship#|", " \\=====/", "", "bot9"},
       "[1..7 by 4]"},
      {"four rows up is further than the search looks",
       {"top0", "", "", "", "mid4", " /=====\\", " |#ship#|", " \\=====/", "", "bot9"},
       {"top0", " /=====\\", " |#ship#|", " \\=====/", "mid4", "mid5", "", "", "", "bot9"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Search search(OutputCapabilities::XtermClass(), static_cast<int>(c.wanted.size()));
    EXPECT_EQ(Shown(search.Find(c.shown, c.wanted)), c.bands);
  }
}

TEST(BandFinder, ScrollsOnlyTheWaysTheTerminalHas) {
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
    std::vector<ScrollBand> found = search.Find(SpriteHigh, SpriteOneDown);
    ASSERT_EQ(!found.empty(), c.found);
    ScrollBand band = c.found ? found[0] : ScrollBand{};
    if (!c.found) {
      EXPECT_EQ(search.scroller.Cost(ScrollBand{2, 5, 1}, TerminalCursor{true, 0, 0}), CapabilityCosts::None);
      continue;
    }
    std::string bytes;
    TerminalCursor cursor{true, 0, 0};
    search.scroller.Send(band, bytes, cursor);
    EXPECT_EQ(bytes, c.sent);
    EXPECT_EQ(search.scroller.Cost(band, TerminalCursor{true, 0, 0}), bytes.size()) << "weighed as sent";
  }
}

}  // namespace
}  // namespace con
