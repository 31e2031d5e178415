/*
 * Moves a band of terminal rows up or down, either within a scrolling region or by deleting and
 * inserting lines. Both ways add to a Sending, which holds the bytes, the cost and the cursor's
 * position; with null bytes the same code only weighs the scroll. CheaperWay runs both like that
 * and picks one, and Cost, CursorAfter and Send all rest on its choice, so the weight and the
 * bytes agree.
 */
#include "console/terminal/output/band_scroller.h"

#include <cstdlib>

namespace con {

bool BandScroller::ScrollInRegion(const ScrollBand& band, Sending& sending) const {
  const OutputCapabilities& c = capabilities_;
  bool whole = band.Top == 0 && band.Bottom == visible_height_ - 1;
  bool up = band.Shift < 0;  // the rows move up: the terminal scrolls forward
  const std::string& by = up ? c.ScrollUpBy : c.ScrollDownBy;
  const std::string& one = up ? c.ScrollUp : c.ScrollDown;
  // Refusals come before the first Put, so a false result leaves the Sending untouched.
  if ((by.empty() && one.empty()) || (!whole && c.ScrollRegion.empty())) return false;
  if (!whole) {
    writer_.Put(c.ScrollRegion, {band.Top, band.Bottom}, sending);
    sending.Where.Known = false;  // where a new region leaves the cursor varies
  }
  // From the region's bottom row (forward) or its top (reverse).
  writer_.PutMove(0, up ? band.Bottom : band.Top, sending);
  writer_.PutCounted(by, one, std::abs(band.Shift), sending);
  if (!whole) {
    // The region goes back to the full height, or later scrolls would stay confined to the band.
    writer_.Put(c.ScrollRegion, {0, visible_height_ - 1}, sending);
    sending.Where.Known = false;
  }
  return true;
}

bool BandScroller::ScrollByLines(const ScrollBand& band, Sending& sending) const {
  const OutputCapabilities& c = capabilities_;
  bool up = band.Shift < 0;
  int n = std::abs(band.Shift);
  bool to_bottom = band.Bottom == visible_height_ - 1;
  bool can_delete = !c.DeleteLines.empty() || !c.DeleteLine.empty();
  bool can_insert = !c.InsertLines.empty() || !c.InsertLine.empty();
  // Lines deleted on one side of the band and inserted on the other; a band
  // down to the bottom row needs only one of the two.
  if ((up || !to_bottom) && !can_delete) return false;
  if ((!up || !to_bottom) && !can_insert) return false;
  if (up || !to_bottom) {
    // Deleting comes first: inserting first would push the last n rows off the bottom of the
    // screen. For rows 2 to 9 with Shift -3, three lines go at row 2, then three come in at row 7
    // (9 - 3 + 1), which puts the rows from 10 on back in place.
    writer_.PutMove(0, up ? band.Top : band.Bottom - n + 1, sending);
    writer_.PutCounted(c.DeleteLines, c.DeleteLine, n, sending);
  }
  if (!up || !to_bottom) {
    writer_.PutMove(0, up ? band.Bottom - n + 1 : band.Top, sending);
    writer_.PutCounted(c.InsertLines, c.InsertLine, n, sending);
  }
  return true;
}

BandScroller::Way BandScroller::CheaperWay(const ScrollBand& band, TerminalCursor cursor, unsigned& cost) const {
  Sending in_region{nullptr, cursor, 0}, by_lines{nullptr, cursor, 0};
  bool region = ScrollInRegion(band, in_region);
  bool lines = ScrollByLines(band, by_lines);
  cost = CapabilityCosts::None;
  if (!region && !lines) return Way::None;
  // At equal cost the region is taken.
  if (region && (!lines || in_region.Cost <= by_lines.Cost)) {
    cost = in_region.Cost;
    return Way::InRegion;
  }
  cost = by_lines.Cost;
  return Way::ByLines;
}

unsigned BandScroller::Cost(const ScrollBand& band, TerminalCursor cursor) const {
  unsigned cost;
  CheaperWay(band, cursor, cost);
  return cost;
}

TerminalCursor BandScroller::CursorAfter(const ScrollBand& band, TerminalCursor cursor) const {
  Send(band, nullptr, cursor);
  return cursor;
}

void BandScroller::Send(const ScrollBand& band, std::string& bytes, TerminalCursor& cursor) const {
  Send(band, &bytes, cursor);
}

void BandScroller::Send(const ScrollBand& band, std::string* bytes, TerminalCursor& cursor) const {
  unsigned cost;
  // Starts from the same cursor as the weighing did; with Way::None it goes back to the caller
  // unchanged.
  Sending sending{bytes, cursor, 0};
  switch (CheaperWay(band, cursor, cost)) {
    case Way::InRegion: ScrollInRegion(band, sending); break;
    case Way::ByLines: ScrollByLines(band, sending); break;
    case Way::None: break;
  }
  cursor = sending.Where;
}

}  // namespace con
