// The choice of bands alone: what rows gain in, bands out.
#include "console/terminal/output/band_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/terminal/output/capability_costs.h"

namespace con {
namespace {

// Eight rows; every shift costs `cost` inside the screen and `to_bottom`
// down to its bottom row, and takes part only where given gains.
struct Gains {
  // Gains are indexed by the row landed on, not the row left: with a shift of 1 no row can land on
  // row 0, so its entry is X. Each list needs eight entries, as Chosen reads all of them.
  std::vector<std::pair<int, std::vector<int64_t>>> landing;  // shift: a gain per row
  std::vector<int64_t> uncovered;                             // a gain per row; none: 0 each
  unsigned cost, to_bottom;
};
Gains G(std::vector<std::pair<int, std::vector<int64_t>>> landing, std::vector<int64_t> uncovered = {},
        unsigned cost = 6, unsigned to_bottom = 6) {
  return Gains{std::move(landing), std::move(uncovered), cost, to_bottom};
}

// Spreads the short form of a case over the full tables ChooseBands reads, and writes the chosen
// bands as text, in the order they are returned.
std::string Chosen(const Gains& g) {
  BandGains gains;
  gains.Rows = 8;
  // One run of eight rows per shift, so shift index i and row y are at i * 8 + y. Everything
  // starts as Impossible, and only the shifts a case names are filled in and marked usable.
  gains.Landing.assign(static_cast<size_t>(ShiftCount) * 8, Impossible);
  gains.Uncovered = g.uncovered.empty() ? std::vector<int64_t>(8, 0) : g.uncovered;
  for (int i = 0; i < ShiftCount; ++i) gains.InsideCost[i] = g.cost, gains.ToBottomCost[i] = g.to_bottom;
  for (const auto& [shift, row_gains] : g.landing) {
    int i = ShiftIndex(shift);
    gains.Usable[i] = true;
    for (int y = 0; y < 8; ++y) gains.Landing[static_cast<size_t>(i) * 8 + y] = row_gains[y];
  }
  ScrollBand bands[MaxBands];
  int count = ChooseBands(gains, bands);
  std::string chosen;
  for (int b = 0; b < count; ++b)
    chosen += "[" + std::to_string(bands[b].Top) + ".." + std::to_string(bands[b].Bottom) + " by " +
              std::to_string(bands[b].Shift) + "]";
  return chosen;
}

constexpr int64_t X = Impossible;

// A band's worth is the gains of the rows landed on, plus those of the rows it uncovers, less the
// cost of the scroll. In the first case that is 27 + 0 - 6 = 21; at a cost of 30 it is -3 and no
// band is chosen. In the third, rows 1 to 3 give -9 + 8 - 6, and starting at row 2 gives only 4 -
// 6. With costs 12 and 2, the band ending at row 7 pays 2.
TEST(BandChoice, ChoosesTheBandsThatGainMostTogether) {
  struct Case {
    const char* what;
    Gains gains;
    std::string bands;
  } cases[] = {
      {"rows 2 to 4 land one row down; row 1 is uncovered", G({{1, {X, 0, 9, 9, 9, 0, 0, 0}}}), "[1..4 by 1]"},
      {"the same gains do not pay for a dearer scroll", G({{1, {X, 0, 9, 9, 9, 0, 0, 0}}}, {}, 30, 30), ""},
      {"an uncovered row that loses more than the rest gain",
       G({{1, {X, X, 4, 4, 0, 0, 0, 0}}}, {0, -9, 0, 0, 0, 0, 0, 0}), ""},
      {"two rows up: the last two rows of the band are uncovered", G({{-2, {9, 9, 9, 0, 0, 0, X, X}}}), "[0..4 by -2]"},
      {"a fall above a climb: two bands", G({{1, {X, 9, 9, 0, 0, 0, 0, 0}}, {-1, {0, 0, 0, 0, 0, 9, 9, X}}}),
       "[0..2 by 1][5..7 by -1]"},
      {"to the bottom row where that is cheaper", G({{1, {X, 0, 0, 0, 0, 9, 9, 9}}}, {}, 12, 2), "[4..7 by 1]"},
      {"a row no shown row can land on ends the band", G({{1, {X, 9, 9, X, 9, 9, 0, 0}}}), "[0..2 by 1][3..5 by 1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Chosen(c.gains), c.bands);
  }
}

}  // namespace
}  // namespace con
