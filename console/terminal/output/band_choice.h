// Which bands of rows to scroll, given what each row gains in a band of
// each shift and what a band of each shift costs: the best path down the
// rows (a dynamic programme, as Viterbi's).
//
// A row is in no band, or in a band of shift s as one of the |s| rows the
// scroll uncovers or as a row a shown row lands on. For s > 0 a band's rows
// go uncovered first, then landing; for s < 0 landing, then uncovered. So
// per row there are two kinds of best total: the row free (in no band, or
// ending one) and, per shift, a shown row landing on it, reached by going
// on landing from the row above or by starting a band (charged its cost)
// from the free total just above its uncovered rows, whose gains are summed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/terminal/output/scroll_band.h"

namespace con {

// The shifts weighed: a dozen down (on a slow line a frame carries the
// falls of a dozen ticks) and three up (the ship climbs a row a tick).
inline constexpr int Shifts[] = {1, -1, 2, -2, 3, -3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
inline constexpr int ShiftCount = sizeof Shifts / sizeof Shifts[0];
int ShiftIndex(int shift);

// A gain no band can have: a row no shown row can land on.
inline constexpr int64_t Impossible = -(int64_t{1} << 40);

struct BandGains {
  int Rows = 0;
  // By shift index, then row: what row y gains when the row `shift` above
  // it lands there (Impossible: none can).
  std::vector<int64_t> Landing;
  // By row: what it gains when a scroll uncovers it (it goes blank).
  std::vector<int64_t> Uncovered;
  // By shift index: whether the shift takes part; what a band of it costs
  // inside the screen, and down to its bottom row (CapabilityCosts::None:
  // no way).
  bool Usable[ShiftCount] = {};
  unsigned InsideCost[ShiftCount] = {}, ToBottomCost[ShiftCount] = {};

  int64_t LandingGain(int shift_index, int y) const { return Landing[static_cast<size_t>(shift_index) * Rows + y]; }
  // What a band's rows gain together, its scroll not paid for.
  int64_t BandGain(const ScrollBand& band) const;
};

inline constexpr int MaxBands = 4;
// The bands that gain the most together, their scrolls paid for, top band
// first; how many (at most MaxBands).
int ChooseBands(const BandGains& gains, ScrollBand bands[MaxBands]);

}  // namespace con
