#include "console/terminal/output/band_choice.h"

#include <algorithm>
#include <cstdlib>

#include "console/terminal/output/capability_costs.h"

namespace con {

namespace {

// The pass down the rows. Per row: `free_`, the best total with the row in
// no band or the last row of one; per shift taking part, `landing_`, the
// best with a shown row landing on it. A band of s > 0 starts with its s
// uncovered rows, so landing on row y starts one from free at y - s - 1;
// a band of s < 0 ends with its |s| uncovered rows, so it frees row y from
// landing at y - |s|. The uncovered rows are summed from `sums_`. Where two
// ways gain alike, a band started is kept over one continued, the earlier
// shift over a later one, and no band over any.
class Pass {
 public:
  explicit Pass(const BandGains& gains) : gains_(gains), rows_(gains.Rows) {
    for (int i = 0; i < ShiftCount; ++i)
      if (gains.Usable[i]) taking_part_[count_++] = i;
    free_.resize(static_cast<size_t>(rows_));
    freed_by_.resize(static_cast<size_t>(rows_));
    landing_.resize(static_cast<size_t>(rows_) * count_);
    started_.resize(static_cast<size_t>(rows_) * count_);
    sums_.resize(static_cast<size_t>(rows_) + 1);
    for (int y = 0; y < rows_; ++y) sums_[y + 1] = sums_[y] + gains.Uncovered[y];
    for (int y = 0; y < rows_; ++y) Row(y);
  }

  // The best way to end, followed back to its bands: no band at the last
  // row, or a band ended there (one that reaches the bottom row may cost
  // less).
  int Bands(ScrollBand bands[MaxBands]) const {
    int last = rows_ - 1, ending = -1;
    int64_t best = Free(last - 1);
    for (int u = 0; u < count_; ++u) {
      int i = taking_part_[u];
      int64_t ended = Ended(u, last);
      if (ended <= Impossible || gains_.ToBottomCost[i] == CapabilityCosts::None) continue;
      ended += static_cast<int64_t>(gains_.InsideCost[i]) - static_cast<int64_t>(gains_.ToBottomCost[i]);
      if (ended > best) best = ended, ending = u;
    }
    int count = 0;
    for (int y = last; y >= 0;) {
      if (ending < 0) {  // row y in no band
        ending = --y >= 0 ? freed_by_[y] : -1;
        continue;
      }
      int shift = Shifts[taking_part_[ending]], n = std::abs(shift);
      int bottom = y, landed = shift > 0 ? y : y - n;
      while (!started_[Index(ending, landed)]) --landed;
      int top = shift > 0 ? landed - n : landed;
      if (count < MaxBands) bands[count++] = ScrollBand{top, bottom, shift};
      y = top - 1;
      ending = y >= 0 ? freed_by_[y] : -1;
    }
    std::reverse(bands, bands + count);
    return count;
  }

 private:
  size_t Index(int u, int y) const { return static_cast<size_t>(u) * rows_ + y; }
  int64_t Free(int y) const { return y < 0 ? 0 : free_[y]; }
  int64_t Landing(int u, int y) const { return y < 0 ? Impossible : landing_[Index(u, y)]; }
  int64_t Uncovered(int from, int to) const { return sums_[to + 1] - sums_[from]; }
  // A band of the shift ended at row `y`: its last landing row, or its
  // last uncovered one.
  int64_t Ended(int u, int y) const {
    int n = Shifts[taking_part_[u]];
    if (n > 0) return Landing(u, y);
    int64_t landed = Landing(u, y + n);
    return landed <= Impossible ? Impossible : landed + Uncovered(y + n + 1, y);
  }

  void Row(int y) {
    for (int u = 0; u < count_; ++u) {
      int i = taking_part_[u], n = Shifts[i];
      int64_t gain = gains_.LandingGain(i, y), best = Impossible;
      bool started = false;
      if (gain > Impossible) {
        int64_t cost = static_cast<int64_t>(gains_.InsideCost[i]);
        if (n < 0)
          best = Free(y - 1) - cost, started = true;
        else if (y - n >= 0)
          best = Free(y - n - 1) - cost + Uncovered(y - n, y - 1), started = true;
        int64_t continued = Landing(u, y - 1);
        if (continued > Impossible && (!started || continued > best)) best = continued, started = false;
        if (best > Impossible) best += gain;
      }
      landing_[Index(u, y)] = best;
      started_[Index(u, y)] = started;
    }
    int64_t best = Free(y - 1);
    int freed_by = -1;
    for (int u = 0; u < count_; ++u)
      if (int64_t ended = Ended(u, y); ended > best) best = ended, freed_by = u;
    free_[y] = best;
    freed_by_[y] = static_cast<int8_t>(freed_by);
  }

  const BandGains& gains_;
  int rows_;
  int taking_part_[ShiftCount], count_ = 0;
  std::vector<int64_t> free_, landing_, sums_;
  std::vector<int8_t> freed_by_;
  std::vector<bool> started_;
};

}  // namespace

int ShiftIndex(int shift) {
  int i = 0;
  while (i < ShiftCount && Shifts[i] != shift) ++i;
  return i;
}

int64_t BandGains::BandGain(const ScrollBand& band) const {
  int i = ShiftIndex(band.Shift), n = std::abs(band.Shift);
  // Uncovered: the first rows of a band that moves down, the last of one
  // that moves up.
  int first_landing = band.Shift > 0 ? band.Top + n : band.Top;
  int last_landing = band.Shift > 0 ? band.Bottom : band.Bottom - n;
  int64_t gain = 0;
  for (int y = band.Top; y <= band.Bottom; ++y)
    gain += y >= first_landing && y <= last_landing ? LandingGain(i, y) : Uncovered[y];
  return gain;
}

int ChooseBands(const BandGains& gains, ScrollBand bands[MaxBands]) {
  if (std::none_of(gains.Usable, gains.Usable + ShiftCount, [](bool usable) { return usable; })) return 0;
  return Pass(gains).Bands(bands);
}

}  // namespace con
