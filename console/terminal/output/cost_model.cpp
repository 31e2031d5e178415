#include "console/terminal/output/cost_model.h"

#include <algorithm>

#include "console/terminal/output/cell_look.h"
#include "console/terminal/output/row_compare.h"

namespace con::cost {

// Only the cells from the first that differs to the last are looked at,
// and of those only the ones whose bytes differ; a stretch where each row
// repeats one cell is weighed at once (a row of blanks over a row of
// other blanks).
RowWeight WeighRow(const Cell* want, const Cell* have, int columns, uint32_t plain_blank) {
  RowWeight weight;
  int first = FirstDifference(want, have, columns);
  if (first == columns) return weight;
  int last = LastDifference(want, have, first, columns);
  bool in_run = false;
  int blanks = 0;  // the changed cells just before that become plain blanks
  for (int x = first; x <= last;) {
    if (SameBytes(want[x], have[x])) {  // no change up to the next difference
      x += FirstDifference(want + x, have + x, last + 1 - x);
      in_run = false, blanks = 0;
      continue;
    }
    // Mostly single cells; a stretch where each row repeats one cell at once.
    bool repeats = x < last && SameBytes(want[x + 1], want[x]) && SameBytes(have[x + 1], have[x]);
    int end = repeats ? std::min(RunEnd(want, x, last + 1), RunEnd(have, x, last + 1)) : x + 1;
    int n = end - x;
    bool changed = true, blank = false;
    uint32_t look = LookOf(want[x]);
    if (!want[x].Written) {
      changed = have[x].Written;  // a blank is written over it
      weight.PartlyUnwritten |= changed;
    } else if (look == LookOf(have[x])) {
      changed = false;
      weight.LookAlikes += n;
    } else if (look == plain_blank) {
      blank = true;
      weight.Blanks += n;
    }
    if (changed) {
      // Plain blanks past EraseStretch in a row cost nothing more.
      int paid = blank ? std::clamp(EraseStretch - blanks, 0, n) : n;
      weight.Cost += static_cast<unsigned>(paid) + (in_run ? 0 : RunStart);
      if (weight.FirstChange < 0) weight.FirstChange = x;
    }
    blanks = blank ? blanks + n : 0;
    in_run = changed;
    x = end;
  }
  return weight;
}

}  // namespace con::cost
