#include "console/terminal/output/band_finder.h"

#include <algorithm>
#include <cstdlib>

#include "console/terminal/output/cell_look.h"
#include "console/terminal/output/cost_model.h"
#include "console/terminal/output/row_compare.h"

namespace con {

bool BandFinder::AsShown(int y) const {
  return frame_.Measure->InPlaceCost[y] == 0 && !frame_.Measure->PartlyUnwritten[y];
}

// A row alike a shown one a few rows away (a sprite that moved) costs what
// that one costs, which the shown screen keeps from frame to frame.
int64_t BandFinder::WorkOutBlankRowCost(int y) {
  if (AsShown(y)) return *(blank_cost_[y] = frame_.Shown->BlankCost(y));
  uint64_t hash = WantedHash(y);
  for (int from = std::max(0, y - 3); from <= std::min(frame_.Rows - 1, y + 3); ++from)
    if (shown_hash_[from] == hash) return *(blank_cost_[y] = frame_.Shown->BlankCost(from));
  const Cell* blank = frame_.Shown->BlankRow();
  return *(blank_cost_[y] = cost::WeighRow(WantedRow(y), blank, frame_.Columns, frame_.PlainBlank).Cost);
}

int BandFinder::WantedFirstInk(int y) {
  if (!first_ink_[y]) first_ink_[y] = FirstInk(WantedRow(y), frame_.Columns, frame_.PlainBlank);
  return *first_ink_[y];
}

bool BandFinder::StartsAlike(int y, int from) {
  int x = WantedFirstInk(y);
  return x >= 0 && x == frame_.Shown->FirstInk(from) && LookOf(WantedRow(y)[x]) == LookOf(frame_.Shown->At(x, from));
}

// A row that lands right gains what drawing it in place would have cost;
// one that lands wrong is drawn over what landed: on a blank row, as dear
// as drawing it there; where it is to be blank, what landed is erased;
// else the two rows are compared.
int64_t BandFinder::LandingGain(int y, int shift) {
  int from = y - shift;
  if (from < 0 || from >= frame_.Rows) return Impossible;
  const ShownScreen& shown = *frame_.Shown;
  if (y == frame_.StuckCornerRow) {
    int last = frame_.Columns - 1;
    uint32_t wanted = LookOf(WantedRow(y)[last]);
    bool mended = wanted == frame_.PlainBlank && frame_.CornerErasable;
    if (LookOf(shown.At(last, from)) != wanted && !mended) return Impossible;
  }
  int64_t in_place = static_cast<int64_t>(frame_.Measure->InPlaceCost[y]);
  if (wanted_hash_[y] == shown_hash_[from]) return in_place;
  if (shown.BlankCost(from) == 0) return in_place - BlankRowCost(y);
  if (BlankRowCost(y) == 0) return in_place - shown.EraseCost(from);
  return in_place - DrawnOverCost(y, from);
}

int64_t BandFinder::DrawnOverCost(int y, int from) {
  uint64_t wanted = wanted_hash_[y], over = shown_hash_[from];
  Weighed& slot = weighed_[(wanted ^ ((over * 0x9E3779B97F4A7C15ull) >> 7)) % weighed_.size()];
  if (slot.Cost >= 0 && slot.Wanted == wanted && slot.Over == over) return slot.Cost;
  slot = Weighed{wanted, over,
                 cost::WeighRow(WantedRow(y), frame_.Shown->Row(from), frame_.Columns, frame_.PlainBlank).Cost};
  return slot.Cost;
}

// Some row with ink lands where it is wanted, or nearly.
bool BandFinder::Usable(int shift) {
  for (int y = std::max(0, shift); y < frame_.Rows + std::min(0, shift); ++y) {
    int from = y - shift;
    if (frame_.Measure->InPlaceCost[y] == 0 || BlankRowCost(y) == 0) continue;
    if (wanted_hash_[y] == shown_hash_[from] || (frame_.Shown->BlankCost(from) > 0 && StartsAlike(y, from)))
      return true;
  }
  return false;
}

void BandFinder::WeighShifts(const BandScroller& scroller) {
  if (weighed_rows_ == frame_.Rows && weighed_height_ == scroller.Height()) return;
  weighed_rows_ = frame_.Rows, weighed_height_ = scroller.Height();
  TerminalCursor nowhere{false, 0, 0};
  int rows = frame_.Rows;
  for (int i = 0; i < ShiftCount; ++i) {
    bool fits = rows >= std::abs(Shifts[i]) + 3;
    gains_.InsideCost[i] = fits ? scroller.Cost(ScrollBand{1, rows - 2, Shifts[i]}, nowhere) : CapabilityCosts::None;
    gains_.ToBottomCost[i] = fits ? scroller.Cost(ScrollBand{1, rows - 1, Shifts[i]}, nowhere) : CapabilityCosts::None;
  }
}

// A row more at an edge: it lands, or it is uncovered and the row that was
// uncovered at that edge lands instead. Of the band as chosen and stretched
// at either edge or both, the one that saves most from `at`.
int64_t BandFinder::Fit(const BandScroller& scroller, ScrollBand& band, int top_limit, int bottom_limit,
                        TerminalCursor at) {
  int i = ShiftIndex(band.Shift), n = std::abs(band.Shift), top = band.Top, bottom = band.Bottom;
  int64_t gain = gains_.BandGain(band);
  auto moved = [&](int y) { return gains_.LandingGain(i, y) - gains_.Uncovered[y]; };
  for (int64_t stretched = gain; top > top_limit; --top) {
    stretched += band.Shift < 0 ? gains_.LandingGain(i, top - 1) : gains_.Uncovered[top - 1] + moved(top + n - 1);
    if (stretched < gain) break;
  }
  for (int64_t stretched = gain; bottom < bottom_limit; ++bottom) {
    stretched +=
        band.Shift > 0 ? gains_.LandingGain(i, bottom + 1) : gains_.Uncovered[bottom + 1] + moved(bottom - n + 1);
    if (stretched < gain) break;
  }
  int64_t best = 0;
  ScrollBand chosen = band;
  const ScrollBand ways[] = {band, ScrollBand{top, band.Bottom, band.Shift}, ScrollBand{band.Top, bottom, band.Shift},
                             ScrollBand{top, bottom, band.Shift}};
  for (int w = 0; w < 4; ++w) {
    if (std::find(ways, ways + w, ways[w]) != ways + w) continue;  // weighed already
    unsigned cost = scroller.Cost(ways[w], at);
    if (cost == CapabilityCosts::None) continue;
    int64_t net = gains_.BandGain(ways[w]) - static_cast<int64_t>(cost);
    if (net > best) best = net, chosen = ways[w];
  }
  band = chosen;
  return best;
}

int BandFinder::Find(const Frame& frame, const BandScroller& scroller, TerminalCursor cursor,
                     ScrollBand bands[MaxBands]) {
  if (frame.Columns != frame_.Columns || frame.PlainBlank != frame_.PlainBlank) weighed_.fill(Weighed{});
  frame_ = frame;
  int rows = frame.Rows;
  blank_cost_.assign(static_cast<size_t>(rows), std::nullopt);
  first_ink_.assign(static_cast<size_t>(rows), std::nullopt);
  wanted_hash_.resize(static_cast<size_t>(rows));
  shown_hash_.resize(static_cast<size_t>(rows));
  for (int y = 0; y < rows; ++y) {
    shown_hash_[y] = frame.Shown->Hash(y);
    wanted_hash_[y] = AsShown(y) ? shown_hash_[y] : frame.Measure->WantedHash[y];
  }
  gains_.Rows = rows;
  gains_.Landing.resize(static_cast<size_t>(rows) * ShiftCount);
  WeighShifts(scroller);
  bool any = false;
  for (int i = 0; i < ShiftCount; ++i) {
    gains_.Usable[i] = gains_.InsideCost[i] != CapabilityCosts::None && Usable(Shifts[i]);
    if (gains_.Usable[i])
      for (int y = 0; y < rows; ++y) gains_.Landing[static_cast<size_t>(i) * rows + y] = LandingGain(y, Shifts[i]);
    any |= gains_.Usable[i];
  }
  if (!any) return 0;
  gains_.Uncovered.resize(static_cast<size_t>(rows));
  for (int y = 0; y < rows; ++y)
    gains_.Uncovered[y] = static_cast<int64_t>(frame.Measure->InPlaceCost[y]) - BlankRowCost(y);
  ScrollBand chosen[MaxBands];
  int count = ChooseBands(gains_, chosen), kept = 0;
  TerminalCursor at = cursor;  // where the bands kept so far leave it
  for (int c = 0; c < count; ++c) {
    // Stretched no further than the bands chosen beside it.
    int top_limit = c > 0 ? chosen[c - 1].Bottom + 1 : 0;
    int bottom_limit = c + 1 < count ? chosen[c + 1].Top - 1 : rows - 1;
    ScrollBand band = chosen[c];
    if (Fit(scroller, band, top_limit, bottom_limit, at) <= cost::BandMargin) continue;
    bands[kept++] = band;
    at = scroller.CursorAfter(band, at);
  }
  return kept;
}

}  // namespace con
