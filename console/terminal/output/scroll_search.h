// Rows that moved: when rows of the new frame are rows the terminal shows,
// moved up or down by a few rows (falling sprites), the terminal can
// scroll them itself instead of having them drawn again.
//
// The search hashes rows (a shown row's hash is kept from frame to frame
// until the row changes; a wanted row's is worked out when first asked
// for), tries shifts of 1 to 3 rows each way, and for each finds the band
// of rows where the scroll saves the most: rows that land right gain what
// drawing them in place would have cost, rows that land wrong lose what
// drawing them on a blank row costs, and the rows the scroll uncovers go
// blank. A band is scrolled the cheaper of two ways the terminal may have:
// within a scrolling region, or by deleting lines on one side of the band
// and inserting them on the other; and only where the whole scroll costs
// less than it saves.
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
  void ForgetShownRow(int y) { shown_hashed_[y] = false; }

  // One frame, before anything of it is drawn.
  struct Frame {
    const Cell* Wanted;  // the console's cells, `Stride` to a row
    const Cell* Shown;   // what the terminal shows, the same
    int Stride, Columns, Rows;
    const FrameMeasure* Measure;
    uint32_t PlainBlank;  // how an erased cell looks (cell_look.h)
  };
  void StartFrame(const Frame& frame);

  // The band whose scroll saves the most bytes, the cursor being at
  // `cursor`; false when none saves any.
  bool Find(TerminalCursor cursor, ScrollBand& band);
  // What scrolling `band` costs from `cursor`, the cheaper way
  // (CapabilityCosts::None: the terminal has no way).
  unsigned Cost(const ScrollBand& band, TerminalCursor cursor);
  // Sends the cheaper way into `bytes`; `cursor` is left where it leaves it.
  void Send(const ScrollBand& band, std::string& bytes, TerminalCursor& cursor);
  // The shown rows' hashes move with a scroll; uncovered rows are not known.
  void ShownRowsScrolled(const ScrollBand& band);
  // Row `y` was drawn: it shows the wanted row now.
  void RowDrawn(int y);

 private:
  static uint64_t RowHash(const Cell* cells, int columns);
  uint64_t ShownHash(int y);
  uint64_t WantedHash(int y);
  // What drawing wanted row `y` on a blank row costs, about.
  long BlankRowCost(int y);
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
  // The shown rows' hashes, kept until a row changes.
  std::vector<uint64_t> shown_hash_;
  std::vector<bool> shown_hashed_;
  // Of the frame: the wanted rows' hashes and blank rows' costs (-1: not
  // worked out yet).
  std::vector<uint64_t> wanted_hash_;
  std::vector<bool> hashed_;
  std::vector<long> blank_cost_;
};

}  // namespace con
