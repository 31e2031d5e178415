#include "console/terminal/output/frame_measure.h"

#include <cstddef>
#include <cstring>

#include "console/terminal/output/cell_look.h"

namespace con {

void FrameMeasure::Measure(const Cell* wanted, Cell* shown, int stride, int columns, int rows, uint32_t plain_blank) {
  InPlaceCost.assign(static_cast<size_t>(rows), 0);
  FirstChange.assign(static_cast<size_t>(rows), columns);
  PartlyUnwritten.assign(static_cast<size_t>(rows), false);
  BlanksToDraw = TotalCost = 0;
  for (int y = 0; y < rows; ++y) {
    const Cell* want = wanted + static_cast<std::ptrdiff_t>(y) * stride;
    Cell* have = shown + static_cast<std::ptrdiff_t>(y) * stride;
    if (std::memcmp(want, have, static_cast<size_t>(columns) * sizeof(Cell)) == 0) continue;
    unsigned cost = 0;
    bool in_run = false;
    for (int x = 0; x < columns; ++x) {
      bool changed = false;
      if (!want[x].Written && have[x].Written) {
        PartlyUnwritten[y] = true;
        changed = true;  // left behind by a scroll of the console: blanked when drawn
      } else if (want[x].Written && !(want[x] == have[x])) {
        uint32_t look = LookOf(want[x]);
        if (look == LookOf(have[x])) {
          have[x] = want[x];
        } else {
          changed = true;
          BlanksToDraw += look == plain_blank;
        }
      }
      if (changed) {
        cost += 1 + (in_run ? 0 : RunCost);
        if (FirstChange[y] > x) FirstChange[y] = x;
      }
      in_run = changed;
    }
    InPlaceCost[y] = cost;
    TotalCost += cost;
  }
}

}  // namespace con
