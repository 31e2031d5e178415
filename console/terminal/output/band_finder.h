// Rows that moved: where rows of the new frame are rows the terminal shows
// a few rows up or down (falling sprites, a ship climbing among them), the
// terminal can scroll them itself instead of having them drawn again.
//
// 1. A shift (band_choice.h) is weighed only where it brings some row with
//    ink where it is wanted, or nearly: the same first cell with ink in the
//    same column (a sprite with a beam's cell beside it).
// 2. For such a shift, a row where the shown row lands right gains what
//    drawing it in place costs (FrameMeasure), one where it lands wrong
//    gains that less what drawing it over what landed costs, and a row the
//    scroll uncovers gains that less what drawing it on a blank row costs.
// 3. ChooseBands picks the bands that gain the most together, each charged
//    what a band of its shift costs from a cursor not yet known.
// 4. Each band is then weighed from where the cursor will be, also with
//    its edges stretched over rows that gain as much with it as without,
//    and kept only where it saves more than cost::BandMargin.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/memory_console.h"
#include "console/terminal/output/band_choice.h"
#include "console/terminal/output/band_scroller.h"
#include "console/terminal/output/frame_measure.h"
#include "console/terminal/output/shown_screen.h"

namespace con {

class BandFinder {
 public:
  struct Frame {
    const Cell* Wanted;  // the console's cells, `Stride` to a row
    int Stride, Columns, Rows;
    const FrameMeasure* Measure;
    const ShownScreen* Shown;
    uint32_t PlainBlank;  // how an erased cell looks (cell_look.h)
    // The row whose last cell the terminal cannot write (it would scroll,
    // and nothing inserts before it), and whether it can erase it: no band
    // may land a look there that cannot be mended. -1: none.
    int StuckCornerRow = -1;
    bool CornerErasable = false;
  };

  // The bands to scroll, top first, the cursor being at `cursor`; how many
  // (0 when none saves anything).
  int Find(const Frame& frame, const BandScroller& scroller, TerminalCursor cursor, ScrollBand bands[MaxBands]);

 private:
  const Cell* WantedRow(int y) const { return frame_.Wanted + static_cast<size_t>(y) * frame_.Stride; }
  // A wanted row that is right as it stands is its shown row.
  bool AsShown(int y) const;
  uint64_t WantedHash(int y) const { return wanted_hash_[y]; }
  // Drawing wanted row `y` on a blank row.
  int64_t BlankRowCost(int y) { return blank_cost_[y] ? *blank_cost_[y] : WorkOutBlankRowCost(y); }
  int64_t WorkOutBlankRowCost(int y);
  int WantedFirstInk(int y);
  // Whether shown row `from`, landing on row `y`, starts as the wanted row
  // does: the same first cell with ink, in the same column.
  bool StartsAlike(int y, int from);
  // What row `y` gains when the shown row `shift` above it lands there.
  int64_t LandingGain(int y, int shift);
  // What drawing wanted row `y` over shown row `from` costs.
  int64_t DrawnOverCost(int y, int from);
  bool Usable(int shift);
  // What a band of each shift costs, from a cursor not known.
  void WeighShifts(const BandScroller& scroller);
  // `band` from the choice, stretched where that pays, weighed from `at`;
  // its net saving (0: none).
  int64_t Fit(const BandScroller& scroller, ScrollBand& band, int top_limit, int bottom_limit, TerminalCursor at);

  Frame frame_{};
  // Of the frame: the wanted and the shown rows' hashes, and what is
  // worked out of a wanted row when first asked.
  std::vector<uint64_t> wanted_hash_, shown_hash_;
  std::vector<std::optional<int64_t>> blank_cost_;
  std::vector<std::optional<int>> first_ink_;
  BandGains gains_;
  // What drawing one row over another cost, by the two rows' hashes: the
  // same pairs come back frame after frame as the whole field falls a row
  // a tick. One pair a slot, the last put there; emptied when the rows'
  // width or the look of a blank changes.
  struct Weighed {
    uint64_t Wanted = 0, Over = 0;
    int64_t Cost = -1;  // -1: empty
  };
  std::array<Weighed, 512> weighed_;
  // The shifts' costs in gains_ hold for these rows and terminal height.
  int weighed_rows_ = -1, weighed_height_ = -1;
};

}  // namespace con
