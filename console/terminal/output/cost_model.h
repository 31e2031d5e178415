// How the presenter weighs what it might send: in bytes, exactly where a
// capability's own string is sent (CapabilityCosts), and by the estimates
// below where the bytes depend on what has not been decided yet (where the
// cursor will be, which erase a run will take). Every tuning constant of
// the output room is here, with its reason.
#pragma once

#include <cstdint>

#include "console/memory_console.h"

namespace con::cost {

// A run of changed cells starts with a cursor move to it: mostly a short
// relative move (ESC [ n C, ESC [ n D, or a carriage return and a line
// feed). Weighed at 5, a run kept the band finder from scrolling down to
// the bottom row where that and one erase below would do, on terminals
// without a column address (vt220).
constexpr unsigned RunStart = 4;
// A stretch of changed cells that become plain blanks costs no more past
// this many cells: it is erased (ESC [ n X), not written.
constexpr int EraseStretch = 4;
// A band is scrolled only where its weighing says it saves more than this:
// the weights are estimates, and a band that saves less may cost more.
constexpr int64_t BandMargin = 4;
// A frame whose rows cost less than this to draw in place is not searched
// for moved rows: no scroll could pay for itself.
constexpr unsigned ScrollSearchFloor = 8;
// Writing cells again to move right is weighed over at most this many
// cells (beyond, a move by count is always shorter).
constexpr int RewriteLimit = 8;
// A row whose drawing costs more than two runs may have lost a stretch
// before its cells (a sprite moved left): a deletion is weighed there, where
// this many cells of the wanted row are found further right.
constexpr unsigned DeleteFloor = RunStart + 1;
constexpr int DeleteMatch = 3;
// A frame of at least this many bytes is wrapped in a synchronized update;
// smaller ones reach the terminal in one piece anyway.
constexpr unsigned SyncThreshold = 256;

// What drawing the row `want` over the row `have` costs, about: a byte a
// changed cell, RunStart for each run of changes, a stretch of plain
// blanks past EraseStretch free. A cell nothing wrote over a drawn one is
// a change (a blank is written over it); a cell that only looks like the
// one shown is none.
struct RowWeight {
  unsigned Cost = 0;
  int FirstChange = -1;          // -1: no change
  bool PartlyUnwritten = false;  // a drawn cell nothing writes now
  unsigned Blanks = 0;           // changed cells that become plain blanks
  unsigned LookAlikes = 0;       // cells of other bytes that look the same
};
RowWeight WeighRow(const Cell* want, const Cell* have, int columns, uint32_t plain_blank);

}  // namespace con::cost
