/*
 * Compares a wanted frame with the shown screen row by row, first by raw bytes and, where those
 * differ, by weighing the cells, and leaves per-row results and frame totals for the presenter's
 * later steps.
 */
#include "console/terminal/output/frame_measure.h"

#include <cstddef>
#include <cstring>

#include "console/terminal/output/cost_model.h"
#include "console/terminal/output/row_compare.h"

namespace con {

void FrameMeasure::Measure(const Cell* wanted, ShownScreen& shown, int stride, int columns, int rows,
                           uint32_t plain_blank) {
  size_t count = static_cast<size_t>(rows);
  InPlaceCost.assign(count, 0);
  FirstChange.assign(count, columns);
  PartlyUnwritten.assign(count, false);
  WantedHash.assign(count, 0);
  BlanksToDraw = TotalCost = 0;
  for (int y = 0; y < rows; ++y) {
    const Cell* want = wanted + static_cast<std::ptrdiff_t>(y) * stride;
    const Cell* have = shown.Row(y);
    // A matching row keeps the values assigned above, so its cost stays 0.
    if (std::memcmp(want, have, static_cast<size_t>(columns) * sizeof(Cell)) == 0) continue;
    cost::RowWeight weight = cost::WeighRow(want, have, columns, plain_blank);
    if (weight.LookAlikes > 0) shown.TakeLookAlikes(y, 0, columns - 1, want);
    InPlaceCost[y] = weight.Cost;
    // A negative result leaves `columns`, one past the last cell measured.
    if (weight.FirstChange >= 0) FirstChange[y] = weight.FirstChange;
    PartlyUnwritten[y] = weight.PartlyUnwritten;
    BlanksToDraw += weight.Blanks;
    TotalCost += weight.Cost;
    WantedHash[y] = RowHash(want, columns);
  }
}

}  // namespace con
