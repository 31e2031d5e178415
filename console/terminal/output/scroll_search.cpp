#include "console/terminal/output/scroll_search.h"

#include <algorithm>
#include <cstdlib>

#include "console/terminal/output/cell_look.h"

namespace con {

namespace {

// A row of the terminal landing where no row of it can: never chosen.
constexpr long NoRowLandsHere = -1000000;
// The least a band must save, as weighed, to be scrolled: the weights are
// estimates, and a band that saves less may well cost more.
constexpr long MinimumNet = 4;
// An uncovered row's gain not worked out yet.
constexpr long NotWorkedOut = 1L << 40;

}  // namespace

ScrollSearch::ScrollSearch(const OutputCapabilities& capabilities, CapabilityWriter& writer, int height)
    : capabilities_(capabilities), writer_(writer), visible_height_(height), shown_(static_cast<size_t>(height)) {}

void ScrollSearch::ForgetShownRows() { shown_.assign(shown_.size(), KeptRow{}); }

void ScrollSearch::ForgetShownRow(int y) { shown_[y] = KeptRow{}; }

void ScrollSearch::StartFrame(const Frame& frame) {
  frame_ = frame;
  size_t rows = static_cast<size_t>(frame.Rows);
  hashed_.assign(rows, false);
  wanted_hash_.resize(rows);
  blank_cost_.assign(rows, -1);
  first_ink_.assign(rows, NotFound);
  gains_.resize(rows * ShiftCount);
  uncovered_.assign(rows, NotWorkedOut);
  if (frame.PlainBlank != plain_blank_) {
    for (KeptRow& row : shown_) row = KeptRow{row.Hash, row.Hashed};
  }
  plain_blank_ = frame.PlainBlank;
}

// Over the cells' bytes: a cell that looks like the wanted one has taken
// its bytes by the time rows are compared, so rows that look alike hash
// alike.
uint64_t ScrollSearch::ShownHash(int y) {
  if (!shown_[y].Hashed) {
    shown_[y].Hash = FrameMeasure::RowHash(frame_.Shown + static_cast<size_t>(y) * frame_.Stride, frame_.Columns);
    shown_[y].Hashed = true;
  }
  return shown_[y].Hash;
}

// A wanted row that is right as it stands has its shown row's hash; the
// measure hashed every other.
uint64_t ScrollSearch::WantedHash(int y) {
  if (!hashed_[y]) {
    bool as_shown = frame_.Measure->InPlaceCost[y] == 0 && !frame_.Measure->PartlyUnwritten[y];
    wanted_hash_[y] = as_shown ? ShownHash(y) : frame_.Measure->WantedHash[y];
    hashed_[y] = true;
  }
  return wanted_hash_[y];
}

// A row that is right as it stands costs what its shown row costs, which
// is kept from frame to frame; so does one alike a few rows away (a sprite
// that moved), found by its hash (worked out by Find); every other is
// worked out.
long ScrollSearch::BlankRowCost(int y) {
  if (blank_cost_[y] >= 0) return blank_cost_[y];
  bool as_shown = frame_.Measure->InPlaceCost[y] == 0 && !frame_.Measure->PartlyUnwritten[y];
  long cost = as_shown ? shown_[y].BlankCost : -1;
  for (int from = std::max(0, y - 3); cost < 0 && from <= std::min(frame_.Rows - 1, y + 3); ++from)
    if (shown_[from].Hashed && shown_[from].Hash == wanted_hash_[y]) cost = shown_[from].BlankCost;
  if (cost < 0)
    cost = FrameMeasure::BlankCostOf(frame_.Wanted + static_cast<size_t>(y) * frame_.Stride, frame_.Columns,
                                     frame_.PlainBlank);
  if (as_shown) shown_[y].BlankCost = cost;
  return blank_cost_[y] = cost;
}

long ScrollSearch::LandingGain(int y, int shift) {
  int from = y - shift;
  if (from < 0 || from >= frame_.Rows) return NoRowLandsHere;
  if (y == frame_.StuckCornerRow) {
    size_t last = static_cast<size_t>(frame_.Columns - 1);
    uint32_t landing = LookOf(frame_.Shown[static_cast<size_t>(from) * frame_.Stride + last]);
    uint32_t wanted = LookOf(frame_.Wanted[static_cast<size_t>(y) * frame_.Stride + last]);
    bool mended = wanted == frame_.PlainBlank && frame_.CornerErasable;
    if (landing != wanted && !mended) return NoRowLandsHere;
  }
  // A row that lands right gains what drawing it in place would have
  // cost; one that lands wrong is drawn over what landed: on a blank row,
  // as dear as drawing it there; where it is to be blank, what landed is
  // erased (both kept with their rows); else the two rows are compared.
  long in_place = static_cast<long>(frame_.Measure->InPlaceCost[y]);
  if (wanted_hash_[y] == shown_[from].Hash) return in_place;  // both worked out by Find
  if (!ShownInk(from)) return in_place - BlankRowCost(y);
  if (BlankRowCost(y) == 0) return in_place - ShownEraseCost(from);
  return in_place - static_cast<long>(FrameMeasure::CostOver(frame_.Wanted + static_cast<size_t>(y) * frame_.Stride,
                                                             frame_.Shown + static_cast<size_t>(from) * frame_.Stride,
                                                             frame_.Columns, frame_.PlainBlank));
}

// Worked out once and kept with the shown row.
bool ScrollSearch::ShownInk(int y) {
  if (shown_[y].BlankCost < 0)
    shown_[y].BlankCost = FrameMeasure::BlankCostOf(frame_.Shown + static_cast<size_t>(y) * frame_.Stride,
                                                    frame_.Columns, frame_.PlainBlank);
  return shown_[y].BlankCost > 0;
}

long ScrollSearch::ShownEraseCost(int y) {
  if (shown_[y].EraseCost < 0)
    shown_[y].EraseCost = FrameMeasure::EraseCostOf(frame_.Shown + static_cast<size_t>(y) * frame_.Stride,
                                                    frame_.Columns, frame_.PlainBlank);
  return shown_[y].EraseCost;
}

int ScrollSearch::FirstInk(const Cell* cells) {
  return FrameMeasure::FirstInkOf(cells, frame_.Columns, frame_.PlainBlank);
}

bool ScrollSearch::StartsAlike(int y, int from) {
  const Cell* wanted = frame_.Wanted + static_cast<size_t>(y) * frame_.Stride;
  const Cell* shown = frame_.Shown + static_cast<size_t>(from) * frame_.Stride;
  if (first_ink_[y] == NotFound) first_ink_[y] = FirstInk(wanted);
  if (shown_[from].FirstInk == NotFound) shown_[from].FirstInk = FirstInk(shown);
  int x = first_ink_[y];
  return x >= 0 && x == shown_[from].FirstInk && LookOf(wanted[x]) == LookOf(shown[x]);
}

long ScrollSearch::UncoveredGain(int y) {
  if (uncovered_[y] == NotWorkedOut)
    uncovered_[y] = static_cast<long>(frame_.Measure->InPlaceCost[y]) - BlankRowCost(y);
  return uncovered_[y];
}

long ScrollSearch::BandGain(const ScrollBand& band, int shift_index) {
  int n = std::abs(band.Shift);
  // Uncovered: the first rows of a band that moves down, the last of one
  // that moves up.
  int first_landing = band.Shift > 0 ? band.Top + n : band.Top;
  int last_landing = band.Shift > 0 ? band.Bottom : band.Bottom - n;
  long gain = 0;
  for (int y = band.Top; y <= band.Bottom; ++y)
    gain += y >= first_landing && y <= last_landing ? Gain(shift_index, y) : UncoveredGain(y);
  return gain;
}

void ScrollSearch::WeighShifts() {
  if (weighed_rows_ == frame_.Rows && weighed_height_ == visible_height_) return;
  weighed_rows_ = frame_.Rows, weighed_height_ = visible_height_;
  TerminalCursor nowhere{false, 0, 0};
  int rows = frame_.Rows;
  for (int i = 0; i < ShiftCount; ++i) {
    int n = std::abs(Shifts[i]);
    bool fits = rows >= n + 3;
    inside_cost_[i] = fits ? Cost(ScrollBand{1, rows - 2, Shifts[i]}, nowhere) : CapabilityCosts::None;
    to_bottom_cost_[i] = fits ? Cost(ScrollBand{1, rows - 1, Shifts[i]}, nowhere) : CapabilityCosts::None;
  }
}

// One pass down the rows with a state for each place a row can have: in
// no band, or in a band of a shift, as one of the rows it uncovers (the
// first, second, third) or a row a shown row lands on. For a shift s > 0
// the states are uncovered 1..s then landing; for s < 0 landing then
// uncovered 1..|s|. The state after a band's last row (landing, or the
// last uncovered) lets the next row be in no band or start another; a
// band is charged its cost when it starts. Each row keeps where each of
// its states came from, and the best end is followed back.
int ScrollSearch::ChooseBands(ScrollBand bands[MaxBands]) {
  constexpr long Impossible = -(1L << 40);
  constexpr int States = [] {
    int states = 1;
    for (int shift : Shifts) states += (shift < 0 ? -shift : shift) + 1;
    return states;
  }();
  static_assert(States <= INT8_MAX, "a row's state is kept in a byte");
  int rows = frame_.Rows;
  int base[ShiftCount];
  for (int i = 0, next = 1; i < ShiftCount; ++i) base[i] = next, next += std::abs(Shifts[i]) + 1;
  // Only the shifts some row gains by take part.
  int active[ShiftCount], active_count = 0;
  for (int i = 0; i < ShiftCount; ++i)
    if (usable_[i]) active[active_count++] = i;
  if (active_count == 0) return 0;
  long value[States], next_value[States];
  std::fill(value, value + States, Impossible);
  value[0] = 0;
  came_from_.assign(static_cast<size_t>(rows) * States, 0);
  for (int y = 0; y < rows; ++y) {
    int8_t* came = &came_from_[static_cast<size_t>(y) * States];
    // The best state a band may end in, or no band.
    int free_state = 0;
    for (int a = 0; a < active_count; ++a) {
      int last = base[active[a]] + std::abs(Shifts[active[a]]);
      if (value[last] > value[free_state]) free_state = last;
    }
    std::fill(next_value, next_value + States, Impossible);
    next_value[0] = value[free_state];
    came[0] = static_cast<int8_t>(free_state);
    long uncovered = UncoveredGain(y);
    for (int a = 0; a < active_count; ++a) {
      int i = active[a];
      int shift = Shifts[i], n = std::abs(shift), b = base[i];
      long landing = Gain(i, y);
      long start = value[free_state] - static_cast<long>(inside_cost_[i]);
      auto set = [&](int state, long v, int from) {
        if (v > next_value[state]) next_value[state] = v, came[state] = static_cast<int8_t>(from);
      };
      if (shift > 0) {
        set(b, start + uncovered, free_state);
        for (int k = 1; k < n; ++k)
          if (value[b + k - 1] > Impossible) set(b + k, value[b + k - 1] + uncovered, b + k - 1);
        if (landing > NoRowLandsHere) {
          if (value[b + n - 1] > Impossible) set(b + n, value[b + n - 1] + landing, b + n - 1);
          if (value[b + n] > Impossible) set(b + n, value[b + n] + landing, b + n);
        }
      } else {
        if (landing > NoRowLandsHere) {
          set(b, start + landing, free_state);
          if (value[b] > Impossible) set(b, value[b] + landing, b);
        }
        for (int k = 1; k <= n; ++k)
          if (value[b + k - 1] > Impossible) set(b + k, value[b + k - 1] + uncovered, b + k - 1);
      }
    }
    std::copy(next_value, next_value + States, value);
  }
  // The best end: a band that reaches the bottom row costs less.
  int state = 0;
  long best = value[0];
  for (int i = 0; i < ShiftCount; ++i) {
    int last = base[i] + std::abs(Shifts[i]);
    if (!usable_[i] || value[last] <= Impossible || to_bottom_cost_[i] == CapabilityCosts::None) continue;
    long ended = value[last] + static_cast<long>(inside_cost_[i]) - static_cast<long>(to_bottom_cost_[i]);
    if (ended > best) best = ended, state = last;
  }
  // Followed back, row by row; a band starts where a row enters a shift's
  // first state from any other.
  int count = 0, bottom = -1;
  for (int y = rows - 1; y >= 0; --y) {
    int from = came_from_[static_cast<size_t>(y) * States + state];
    int i = 0;
    while (i < ShiftCount && !(state >= base[i] && state <= base[i] + std::abs(Shifts[i]))) ++i;
    if (i < ShiftCount && bottom < 0) bottom = y;
    if (i < ShiftCount && state == base[i] && (y == 0 || from != base[i])) {
      if (count < MaxBands) bands[count++] = ScrollBand{y, bottom, Shifts[i]};
      bottom = -1;
    }
    state = from;
  }
  std::reverse(bands, bands + count);
  return count;
}

int ScrollSearch::Find(TerminalCursor cursor, ScrollBand bands[MaxBands]) {
  int rows = frame_.Rows;
  WeighShifts();
  // Every row's hashes worked out once, then compared.
  for (int y = 0; y < rows; ++y) WantedHash(y), ShownHash(y);
  // Only the shifts that bring some row with ink where it is wanted, or
  // nearly (the same first cell with ink), take part in the pass, and only
  // theirs are weighed row by row.
  for (int i = 0; i < ShiftCount; ++i) {
    usable_[i] = false;
    if (inside_cost_[i] == CapabilityCosts::None) continue;
    for (int y = std::max(0, Shifts[i]); y < rows + std::min(0, Shifts[i]) && !usable_[i]; ++y) {
      int from = y - Shifts[i];
      if (frame_.Measure->InPlaceCost[y] == 0 || BlankRowCost(y) == 0) continue;
      usable_[i] = wanted_hash_[y] == shown_[from].Hash || (ShownInk(from) && StartsAlike(y, from));
    }
    if (usable_[i])
      for (int y = 0; y < rows; ++y) gains_[static_cast<size_t>(i) * rows + y] = LandingGain(y, Shifts[i]);
  }
  ScrollBand chosen[MaxBands];
  int count = ChooseBands(chosen), kept = 0;
  // Each band weighed from where the cursor will be, also stretched over rows
  // that cost nothing to take along (the rows next to it that gain as much
  // with it as without, up to the next band), which may make its moves or
  // its way cheaper; kept only where it saves more than it costs.
  TerminalCursor at = cursor;  // where the bands kept so far leave it
  for (int c = 0; c < count; ++c) {
    ScrollBand band = chosen[c];
    int shift_index = 0;
    while (Shifts[shift_index] != band.Shift) ++shift_index;
    long gain = BandGain(band, shift_index);
    int top_limit = c > 0 ? chosen[c - 1].Bottom + 1 : 0;
    int bottom_limit = c + 1 < count ? chosen[c + 1].Top - 1 : rows - 1;
    // A row more at an edge: it lands, or it is uncovered and the row that
    // was uncovered at that edge lands instead.
    int n = std::abs(band.Shift), top = band.Top, bottom = band.Bottom;
    auto moved = [&](int y) { return Gain(shift_index, y) - UncoveredGain(y); };
    for (long stretched = gain; top > top_limit; --top) {
      stretched += band.Shift < 0 ? Gain(shift_index, top - 1) : UncoveredGain(top - 1) + moved(top + n - 1);
      if (stretched < gain) break;
    }
    for (long stretched = gain; bottom < bottom_limit; ++bottom) {
      stretched += band.Shift > 0 ? Gain(shift_index, bottom + 1) : UncoveredGain(bottom + 1) + moved(bottom - n + 1);
      if (stretched < gain) break;
    }
    long best = 0;
    ScrollBand ways[] = {band, ScrollBand{top, band.Bottom, band.Shift}, ScrollBand{band.Top, bottom, band.Shift},
                         ScrollBand{top, bottom, band.Shift}};
    for (int w = 0; w < 4; ++w) {
      const ScrollBand& way = ways[w];
      if (std::find(ways, ways + w, way) != ways + w) continue;  // weighed already
      unsigned cost = Cost(way, at);
      if (cost == CapabilityCosts::None) continue;
      long net = BandGain(way, shift_index) - static_cast<long>(cost);
      if (net > best) best = net, bands[kept] = way;
    }
    if (best > MinimumNet) Send(bands[kept++], nullptr, at);
  }
  return kept;
}

bool ScrollSearch::ScrollInRegion(const ScrollBand& band, Sending& sending) {
  const OutputCapabilities& c = capabilities_;
  bool whole = band.Top == 0 && band.Bottom == visible_height_ - 1;
  bool up = band.Shift < 0;  // the rows move up: the terminal scrolls forward
  const std::string& by = up ? c.ScrollUpBy : c.ScrollDownBy;
  const std::string& one = up ? c.ScrollUp : c.ScrollDown;
  if ((by.empty() && one.empty()) || (!whole && c.ScrollRegion.empty())) return false;
  if (!whole) {
    writer_.Put(c.ScrollRegion, {band.Top, band.Bottom}, sending);
    sending.Where.Known = false;  // where a new region leaves the cursor varies
  }
  // From the region's bottom row (forward) or its top (reverse).
  writer_.PutMove(0, up ? band.Bottom : band.Top, sending);
  writer_.PutCounted(by, one, std::abs(band.Shift), sending);
  if (!whole) {
    writer_.Put(c.ScrollRegion, {0, visible_height_ - 1}, sending);
    sending.Where.Known = false;
  }
  return true;
}

bool ScrollSearch::ScrollByLines(const ScrollBand& band, Sending& sending) {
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
    writer_.PutMove(0, up ? band.Top : band.Bottom - n + 1, sending);
    writer_.PutCounted(c.DeleteLines, c.DeleteLine, n, sending);
  }
  if (!up || !to_bottom) {
    writer_.PutMove(0, up ? band.Bottom - n + 1 : band.Top, sending);
    writer_.PutCounted(c.InsertLines, c.InsertLine, n, sending);
  }
  return true;
}

ScrollSearch::Way ScrollSearch::CheaperWay(const ScrollBand& band, TerminalCursor cursor, unsigned& cost) {
  Sending in_region{nullptr, cursor, 0}, by_lines{nullptr, cursor, 0};
  bool region = ScrollInRegion(band, in_region);
  bool lines = ScrollByLines(band, by_lines);
  cost = CapabilityCosts::None;
  if (!region && !lines) return Way::None;
  if (region && (!lines || in_region.Cost <= by_lines.Cost)) {
    cost = in_region.Cost;
    return Way::InRegion;
  }
  cost = by_lines.Cost;
  return Way::ByLines;
}

unsigned ScrollSearch::Cost(const ScrollBand& band, TerminalCursor cursor) {
  unsigned cost;
  CheaperWay(band, cursor, cost);
  return cost;
}

void ScrollSearch::Send(const ScrollBand& band, std::string* bytes, TerminalCursor& cursor) {
  unsigned cost;
  Sending sending{bytes, cursor, 0};
  switch (CheaperWay(band, cursor, cost)) {
    case Way::InRegion: ScrollInRegion(band, sending); break;
    case Way::ByLines: ScrollByLines(band, sending); break;
    case Way::None: break;
  }
  cursor = sending.Where;
}

void ScrollSearch::ShownRowsScrolled(const ScrollBand& band) {
  auto move_row = [&](int to, int from) { shown_[to] = shown_[from]; };
  if (band.Shift > 0) {
    for (int y = band.Bottom; y >= band.Top + band.Shift; --y) move_row(y, y - band.Shift);
    for (int y = band.Top; y < band.Top + band.Shift; ++y) ForgetShownRow(y);
  } else {
    for (int y = band.Top; y <= band.Bottom + band.Shift; ++y) move_row(y, y - band.Shift);
    for (int y = band.Bottom + band.Shift + 1; y <= band.Bottom; ++y) ForgetShownRow(y);
  }
}

// Drawn, the row holds the wanted bytes: its hash is the wanted row's,
// where that was worked out and the row has no cell nothing writes.
void ScrollSearch::RowDrawn(int y) {
  bool whole = !frame_.Measure->PartlyUnwritten[y];
  shown_[y] =
      KeptRow{wanted_hash_[y], hashed_[y] && whole, whole ? blank_cost_[y] : -1, -1, whole ? first_ink_[y] : NotFound};
}

}  // namespace con
