#include "console/terminal/output/band_choice.h"

#include <algorithm>
#include <cstdlib>

#include "console/terminal/output/capability_costs.h"

namespace con {

namespace {

// The states: 0 is no band; shift i's run from First[i] to First[i] + |s|.
struct StateTable {
  int First[ShiftCount];
  int Count;
  constexpr StateTable() : First(), Count(1) {
    for (int i = 0; i < ShiftCount; ++i) First[i] = Count, Count += (Shifts[i] < 0 ? -Shifts[i] : Shifts[i]) + 1;
  }
  int Last(int i) const { return First[i] + std::abs(Shifts[i]); }
  // The shift whose run holds `state` (ShiftCount: none).
  int ShiftOf(int state) const {
    int i = 0;
    while (i < ShiftCount && !(state >= First[i] && state <= Last(i))) ++i;
    return i;
  }
};
constexpr StateTable States;
static_assert(States.Count <= INT8_MAX, "a row's state is kept in a byte");

// The pass down the rows: each row's best value in each state, and the
// state each came from.
class Pass {
 public:
  explicit Pass(const BandGains& gains) : gains_(gains), came_(static_cast<size_t>(gains.Rows) * States.Count) {
    std::fill(value_, value_ + States.Count, Impossible);
    value_[0] = 0;
  }

  void Row(int y) {
    int8_t* came = &came_[static_cast<size_t>(y) * States.Count];
    int free = FreeState();
    long next[States.Count];
    std::fill(next, next + States.Count, Impossible);
    auto set = [&](int state, long v, int from) {
      if (v > next[state]) next[state] = v, came[state] = static_cast<int8_t>(from);
    };
    set(0, value_[free], free);
    long uncovered = gains_.Uncovered[y];
    for (int i = 0; i < ShiftCount; ++i) {
      if (!gains_.Usable[i]) continue;
      int n = std::abs(Shifts[i]), b = States.First[i];
      long landing = gains_.LandingGain(i, y);
      long start = value_[free] - static_cast<long>(gains_.InsideCost[i]);
      auto go_on = [&](int to, int from, long gain) {
        if (value_[from] > Impossible) set(to, value_[from] + gain, from);
      };
      int first_uncovered = Shifts[i] > 0 ? b : b + 1;
      int landing_state = Shifts[i] > 0 ? b + n : b;
      if (Shifts[i] > 0) set(b, start + uncovered, free);
      if (Shifts[i] < 0 && landing > Impossible) set(b, start + landing, free);
      for (int k = std::max(first_uncovered, b + 1); k < first_uncovered + n; ++k) go_on(k, k - 1, uncovered);
      if (landing > Impossible) {
        if (Shifts[i] > 0) go_on(landing_state, landing_state - 1, landing);
        go_on(landing_state, landing_state, landing);
      }
    }
    std::copy(next, next + States.Count, value_);
  }

  // The best way to end: no band, or a band ended (one that reaches the
  // bottom row may cost less).
  int BestEnd() const {
    int state = 0;
    long best = value_[0];
    for (int i = 0; i < ShiftCount; ++i) {
      int last = States.Last(i);
      if (!gains_.Usable[i] || value_[last] <= Impossible || gains_.ToBottomCost[i] == CapabilityCosts::None) continue;
      long ended = value_[last] + static_cast<long>(gains_.InsideCost[i]) - static_cast<long>(gains_.ToBottomCost[i]);
      if (ended > best) best = ended, state = last;
    }
    return state;
  }

  // Followed back from `state` at the last row; a band starts where a row
  // enters a shift's first state from any other.
  int Bands(int state, ScrollBand bands[MaxBands]) const {
    int count = 0, bottom = -1;
    for (int y = gains_.Rows - 1; y >= 0; --y) {
      int from = came_[static_cast<size_t>(y) * States.Count + state];
      int i = States.ShiftOf(state);
      if (i < ShiftCount && bottom < 0) bottom = y;
      if (i < ShiftCount && state == States.First[i] && (y == 0 || from != state)) {
        if (count < MaxBands) bands[count++] = ScrollBand{y, bottom, Shifts[i]};
        bottom = -1;
      }
      state = from;
    }
    std::reverse(bands, bands + count);
    return count;
  }

 private:
  // The best state a band may end in, or no band.
  int FreeState() const {
    int free = 0;
    for (int i = 0; i < ShiftCount; ++i)
      if (gains_.Usable[i] && value_[States.Last(i)] > value_[free]) free = States.Last(i);
    return free;
  }

  const BandGains& gains_;
  long value_[States.Count];
  std::vector<int8_t> came_;
};

}  // namespace

int ShiftIndex(int shift) {
  int i = 0;
  while (i < ShiftCount && Shifts[i] != shift) ++i;
  return i;
}

long BandGains::BandGain(const ScrollBand& band) const {
  int i = ShiftIndex(band.Shift), n = std::abs(band.Shift);
  // Uncovered: the first rows of a band that moves down, the last of one
  // that moves up.
  int first_landing = band.Shift > 0 ? band.Top + n : band.Top;
  int last_landing = band.Shift > 0 ? band.Bottom : band.Bottom - n;
  long gain = 0;
  for (int y = band.Top; y <= band.Bottom; ++y)
    gain += y >= first_landing && y <= last_landing ? LandingGain(i, y) : Uncovered[y];
  return gain;
}

int ChooseBands(const BandGains& gains, ScrollBand bands[MaxBands]) {
  if (std::none_of(gains.Usable, gains.Usable + ShiftCount, [](bool usable) { return usable; })) return 0;
  Pass pass(gains);
  for (int y = 0; y < gains.Rows; ++y) pass.Row(y);
  return pass.Bands(pass.BestEnd(), bands);
}

}  // namespace con
