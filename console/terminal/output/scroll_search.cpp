#include "console/terminal/output/scroll_search.h"

#include <cstdlib>

#include "console/terminal/output/cell_look.h"

namespace con {

namespace {

// Rows are hashed with 64-bit FNV-1a over their cells.
constexpr uint64_t FnvOffsetBasis = 0xCBF29CE484222325ull;
constexpr uint64_t FnvPrime = 0x100000001B3ull;

uint64_t Mix(uint64_t hash, uint64_t value) { return (hash ^ value) * FnvPrime; }

// A row of the terminal landing where no row of it can: never chosen.
constexpr long NoRowLandsHere = -1000000;

}  // namespace

ScrollSearch::ScrollSearch(const OutputCapabilities& capabilities, CapabilityWriter& writer, int height)
    : capabilities_(capabilities),
      writer_(writer),
      visible_height_(height),
      shown_hash_(static_cast<size_t>(height)),
      shown_hashed_(static_cast<size_t>(height), false) {}

void ScrollSearch::ForgetShownRows() { shown_hashed_.assign(shown_hashed_.size(), false); }

void ScrollSearch::StartFrame(const Frame& frame) {
  frame_ = frame;
  size_t rows = static_cast<size_t>(frame.Rows);
  hashed_.assign(rows, false);
  wanted_hash_.resize(rows);
  blank_cost_.assign(rows, -1);
}

// Over the cells' bytes: a cell that looks like the wanted one has taken
// its bytes by the time rows are compared, so rows that look alike hash
// alike.
uint64_t ScrollSearch::RowHash(const Cell* cells, int columns) {
  uint64_t hash = FnvOffsetBasis;
  for (int x = 0; x < columns; ++x)
    hash =
        Mix(hash, cells[x].Written ? (cells[x].Char | static_cast<uint64_t>(cells[x].Attributes) << 8) : UnknownLook);
  return hash;
}

uint64_t ScrollSearch::ShownHash(int y) {
  if (!shown_hashed_[y]) {
    shown_hash_[y] = RowHash(frame_.Shown + static_cast<size_t>(y) * frame_.Stride, frame_.Columns);
    shown_hashed_[y] = true;
  }
  return shown_hash_[y];
}

// A wanted row that is right as it stands has its shown row's hash.
uint64_t ScrollSearch::WantedHash(int y) {
  if (!hashed_[y]) {
    bool as_shown = frame_.Measure->InPlaceCost[y] == 0 && !frame_.Measure->PartlyUnwritten[y];
    wanted_hash_[y] =
        as_shown ? ShownHash(y) : RowHash(frame_.Wanted + static_cast<size_t>(y) * frame_.Stride, frame_.Columns);
    hashed_[y] = true;
  }
  return wanted_hash_[y];
}

long ScrollSearch::BlankRowCost(int y) {
  if (blank_cost_[y] >= 0) return blank_cost_[y];
  const Cell* wanted = frame_.Wanted + static_cast<size_t>(y) * frame_.Stride;
  long cost = 0;
  bool in_run = false;
  for (int x = 0; x < frame_.Columns; ++x) {
    bool changed = wanted[x].Written && LookOf(wanted[x]) != frame_.PlainBlank;
    if (changed) cost += 1 + (in_run ? 0 : FrameMeasure::RunCost);
    in_run = changed;
  }
  blank_cost_[y] = cost;
  return cost;
}

bool ScrollSearch::Find(TerminalCursor cursor, ScrollBand& band) {
  const std::vector<unsigned>& in_place = frame_.Measure->InPlaceCost;
  int rows = frame_.Rows;
  long best_gain = 0;
  for (int shift : {1, -1, 2, -2, 3, -3}) {
    if (std::abs(shift) >= rows) continue;
    long run = 0;
    int start = 0;
    for (int y = 0; y < rows; ++y) {
      int from = y - shift;
      long gain;
      if (from < 0 || from >= rows) {
        gain = NoRowLandsHere;
      } else if (in_place[y] == 0) {
        // Right as it is: the shift keeps it only if the row it gets is the
        // same; if not, it is drawn again (about as dear as on a blank row).
        gain = WantedHash(y) == ShownHash(from) ? 0 : -BlankRowCost(y);
      } else {
        gain = WantedHash(y) == ShownHash(from) ? in_place[y] : 0;
      }
      if (run <= 0)
        run = gain, start = y;
      else
        run += gain;
      if (run <= best_gain) continue;
      // The band also holds the rows the scroll uncovers; they go blank.
      ScrollBand candidate{shift > 0 ? start - shift : start, shift > 0 ? y : y - shift, shift};
      if (candidate.Top < 0 || candidate.Bottom >= rows) continue;
      long net = run;
      for (int z = shift > 0 ? candidate.Top : y + 1; z < (shift > 0 ? start : candidate.Bottom + 1); ++z)
        net -= BlankRowCost(z) - static_cast<long>(in_place[z]);
      if (net <= best_gain) continue;
      unsigned cost = Cost(candidate, cursor);
      if (cost == CapabilityCosts::None) continue;
      net -= static_cast<long>(cost);
      if (net > best_gain) best_gain = net, band = candidate;
    }
  }
  return best_gain > 0;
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
  writer_.PutLines(by, one, std::abs(band.Shift), sending);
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
    writer_.PutLines(c.DeleteLines, c.DeleteLine, n, sending);
  }
  if (!up || !to_bottom) {
    writer_.PutMove(0, up ? band.Bottom - n + 1 : band.Top, sending);
    writer_.PutLines(c.InsertLines, c.InsertLine, n, sending);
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

void ScrollSearch::Send(const ScrollBand& band, std::string& bytes, TerminalCursor& cursor) {
  unsigned cost;
  Sending sending{&bytes, cursor, 0};
  switch (CheaperWay(band, cursor, cost)) {
    case Way::InRegion: ScrollInRegion(band, sending); break;
    case Way::ByLines: ScrollByLines(band, sending); break;
    case Way::None: break;
  }
  cursor = sending.Where;
}

void ScrollSearch::ShownRowsScrolled(const ScrollBand& band) {
  auto move_row = [&](int to, int from) {
    shown_hash_[to] = shown_hash_[from];
    shown_hashed_[to] = shown_hashed_[from];
  };
  if (band.Shift > 0) {
    for (int y = band.Bottom; y >= band.Top + band.Shift; --y) move_row(y, y - band.Shift);
    for (int y = band.Top; y < band.Top + band.Shift; ++y) shown_hashed_[y] = false;
  } else {
    for (int y = band.Top; y <= band.Bottom + band.Shift; ++y) move_row(y, y - band.Shift);
    for (int y = band.Bottom + band.Shift + 1; y <= band.Bottom; ++y) shown_hashed_[y] = false;
  }
}

// Drawn, the row holds the wanted bytes: its hash is the wanted row's,
// where that was worked out and the row has no cell nothing writes.
void ScrollSearch::RowDrawn(int y) {
  shown_hashed_[y] = hashed_[y] && !frame_.Measure->PartlyUnwritten[y];
  shown_hash_[y] = wanted_hash_[y];
}

}  // namespace con
