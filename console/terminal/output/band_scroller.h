// Has the terminal scroll a band of its rows, the cheaper of the two ways
// it may have: within a scrolling region, or by deleting lines on one side
// of the band and inserting them on the other (a band down to the bottom
// row needs only the one side). What a scroll is weighed at is what it
// sends: both go through the same writer.
#pragma once

#include <string>

#include "console/terminal/output/capability_writer.h"
#include "console/terminal/output/output_capabilities.h"
#include "console/terminal/output/scroll_band.h"

namespace con {

class BandScroller {
 public:
  BandScroller(const OutputCapabilities& capabilities, CapabilityWriter& writer, int height)
      : capabilities_(capabilities), writer_(writer), visible_height_(height) {}

  // The terminal's rows now: a band of all of them needs no region.
  void SetTerminalHeight(int rows) { visible_height_ = rows; }
  int Height() const { return visible_height_; }

  // What scrolling `band` costs from `cursor` (CapabilityCosts::None: the
  // terminal has no way).
  unsigned Cost(const ScrollBand& band, TerminalCursor cursor) const;
  // Where the scroll leaves a cursor at `cursor`, nothing sent.
  TerminalCursor CursorAfter(const ScrollBand& band, TerminalCursor cursor) const;
  // Sends the scroll into `bytes`; `cursor` is left where it leaves it.
  void Send(const ScrollBand& band, std::string& bytes, TerminalCursor& cursor) const;

 private:
  enum class Way { None, InRegion, ByLines };
  // Into `bytes`, or weighed only (null).
  void Send(const ScrollBand& band, std::string* bytes, TerminalCursor& cursor) const;
  Way CheaperWay(const ScrollBand& band, TerminalCursor cursor, unsigned& cost) const;
  // The two ways; false when the terminal has not got that one.
  bool ScrollInRegion(const ScrollBand& band, Sending& sending) const;
  bool ScrollByLines(const ScrollBand& band, Sending& sending) const;

  const OutputCapabilities& capabilities_;
  CapabilityWriter& writer_;
  int visible_height_;
};

}  // namespace con
