// Rows that moved: when rows of the new frame are rows the terminal shows,
// moved up or down by a few rows (falling sprites, a ship climbing among
// them), the terminal can scroll them itself instead of having them drawn
// again.
//
// The search hashes rows (a shown row's hash, what drawing it on a blank row
// and erasing it cost, and its first cell with ink are kept from frame to
// frame until the row changes; a wanted row's are worked out when first
// asked for) and weighs the rows for shifts of 1 to 12 rows down and 1 to 3
// up (sprites fall, and on a slow line a frame carries the falls of a dozen
// ticks; a ship climbs a row a tick): those shifts that bring some row with
// ink where it is wanted, or nearly (the same first cell with ink in the
// same column: a sprite with a beam's cell beside it). A row that lands
// right gains what drawing it in place would have cost; a row that lands
// wrong gains that less what drawing it over what landed costs (the two rows
// compared, unless either is blank), and the rows a scroll uncovers go
// blank. One pass down the rows then chooses the bands, of any shifts and as
// many as pay, that gain the most together, each band charged what scrolling
// a band of its shift costs (less for one down to the bottom row, which
// inserting lines alone scrolls). Each band chosen is then weighed at what
// it costs from where the cursor is, its edges stretched over rows it costs
// nothing to take along where that is cheaper, and kept only where it saves
// more than it costs.
//
// A band is scrolled the cheaper of two ways the terminal may have: within
// a scrolling region, or by deleting lines on one side of the band and
// inserting them on the other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "console/terminal/output/capability_writer.h"
#include "console/terminal/output/frame_measure.h"
#include "console/terminal/output/output_capabilities.h"

namespace con {

// Rows `Top`..`Bottom` scrolled by `Shift` rows (down when positive); the
// rows it uncovers are inside the band.
struct ScrollBand {
  int Top = 0, Bottom = 0, Shift = 0;
  friend bool operator==(const ScrollBand&, const ScrollBand&) = default;
};

class ScrollSearch {
 public:
  ScrollSearch(const OutputCapabilities& capabilities, CapabilityWriter& writer, int height);

  // The terminal's rows now: a band of all of them needs no region.
  void SetTerminalHeight(int rows) { visible_height_ = rows; }

  // What the terminal shows changed where the search cannot follow: after
  // a clear, a resize, an erase below.
  void ForgetShownRows();
  void ForgetShownRow(int y);

  // One frame, before anything of it is drawn.
  struct Frame {
    const Cell* Wanted;  // the console's cells, `Stride` to a row
    const Cell* Shown;   // what the terminal shows, the same
    int Stride, Columns, Rows;
    const FrameMeasure* Measure;
    uint32_t PlainBlank;  // how an erased cell looks (cell_look.h)
    // The row whose last cell the terminal cannot write (it would scroll,
    // and nothing inserts before it), and whether it can erase it: no band
    // may land a look there that cannot be mended. -1: none.
    int StuckCornerRow = -1;
    bool CornerErasable = false;
  };
  void StartFrame(const Frame& frame);

  static constexpr int MaxBands = 4;
  // The bands whose scrolls save the most bytes together, the cursor being
  // at `cursor`, top band first; how many (0 when none saves any).
  int Find(TerminalCursor cursor, ScrollBand bands[MaxBands]);
  // What scrolling `band` costs from `cursor`, the cheaper way
  // (CapabilityCosts::None: the terminal has no way).
  unsigned Cost(const ScrollBand& band, TerminalCursor cursor);
  // Sends the cheaper way into `bytes` (none: only where it leaves the
  // cursor is worked out); `cursor` is left where it leaves it.
  void Send(const ScrollBand& band, std::string* bytes, TerminalCursor& cursor);
  // The shown rows' hashes move with a scroll; uncovered rows are not known.
  void ShownRowsScrolled(const ScrollBand& band);
  // Row `y` was drawn: it shows the wanted row now.
  void RowDrawn(int y);

 private:
  static constexpr int NotFound = -2;
  uint64_t ShownHash(int y);
  uint64_t WantedHash(int y);
  // What drawing wanted row `y` on a blank row costs, about.
  long BlankRowCost(int y);
  // What row `y` gains when shown row `y - shift` lands on it, and when a
  // scroll uncovers it (it goes blank).
  long LandingGain(int y, int shift);
  // Whether shown row `y` has anything an erase would clear, and what
  // erasing it costs.
  bool ShownInk(int y);
  long ShownEraseCost(int y);
  // Whether shown row `from`, landing on row `y`, starts as the wanted row
  // does: the same first cell with ink, in the same column. Asked of rows
  // with ink that do not land right.
  bool StartsAlike(int y, int from);
  int FirstInk(const Cell* cells);
  long UncoveredGain(int y);
  // The shifts weighed, and what each row gains in a band of each.
  static constexpr int Shifts[] = {1, -1, 2, -2, 3, -3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  static constexpr int ShiftCount = sizeof Shifts / sizeof Shifts[0];
  long Gain(int shift_index, int y) { return gains_[static_cast<size_t>(shift_index) * frame_.Rows + y]; }
  // What a band's rows gain together (its scroll not paid for).
  long BandGain(const ScrollBand& band, int shift_index);
  // The bands the pass down the rows chooses; how many.
  int ChooseBands(ScrollBand bands[MaxBands]);
  // What scrolling a band of each shift costs, from a cursor not known:
  // one inside the screen, one down to its bottom row (None: no way).
  void WeighShifts();
  // The cheaper way the terminal has to scroll `band`, and its cost
  // (CapabilityCosts::None with Way::None).
  enum class Way { None, InRegion, ByLines };
  Way CheaperWay(const ScrollBand& band, TerminalCursor cursor, unsigned& cost);
  // The two ways; false when the terminal has not got that one.
  bool ScrollInRegion(const ScrollBand& band, Sending& sending);
  bool ScrollByLines(const ScrollBand& band, Sending& sending);

  const OutputCapabilities& capabilities_;
  CapabilityWriter& writer_;
  int visible_height_;
  Frame frame_{};
  // What is worked out of a shown row, kept until the row changes (a
  // scroll moves it with the row); -1 and NotFound: not worked out.
  struct KeptRow {
    uint64_t Hash = 0;
    bool Hashed = false;
    long BlankCost = -1;  // drawing it on a blank row
    long EraseCost = -1;  // erasing what it shows
    int FirstInk = NotFound;
  };
  std::vector<KeptRow> shown_;
  uint32_t plain_blank_ = 0;  // the look the kept blank costs were worked out with
  // Of the frame: the wanted rows' hashes and blank rows' costs (-1: not
  // worked out yet).
  std::vector<uint64_t> wanted_hash_;
  std::vector<bool> hashed_;
  std::vector<long> blank_cost_;
  std::vector<int> first_ink_;   // NotFound: not worked out
  std::vector<long> gains_;      // by shift, then row
  std::vector<long> uncovered_;  // by row; a value above any gain: not worked out
  // Of the pass down the rows: by row, the state each state came from.
  std::vector<int8_t> came_from_;
  // The costs WeighShifts works out, for `weighed_rows_` rows.
  int weighed_rows_ = -1, weighed_height_ = -1;
  unsigned inside_cost_[ShiftCount] = {}, to_bottom_cost_[ShiftCount] = {};
  bool usable_[ShiftCount] = {};  // of the frame: some row gains by the shift
};

}  // namespace con
