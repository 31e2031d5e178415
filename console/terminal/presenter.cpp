#include "console/terminal/presenter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/terminal/cell_look.h"
#include "console/terminal/glyphs.h"
#include "console/terminal/terminfo_parameters.h"

namespace con {

namespace {

// Rows are hashed with 64-bit FNV-1a over their cells.
constexpr uint64_t FnvOffsetBasis = 0xCBF29CE484222325ull;
constexpr uint64_t FnvPrime = 0x100000001B3ull;

uint64_t Mix(uint64_t hash, uint64_t value) { return (hash ^ value) * FnvPrime; }

// Changes cheaper than this are never worth looking for a scroll.
constexpr unsigned ScrollWorthCost = 8;
// Writing cells again to move right is weighed over at most this many.
constexpr int RewriteLimit = 8;

}  // namespace

Presenter::Presenter(int width, int height, uint16_t own_attribute, OutputCapabilities capabilities)
    : width_(width),
      height_(height),
      visible_width_(width),
      visible_height_(height),
      own_attribute_(own_attribute),
      capabilities_(std::move(capabilities)),
      planner_(capabilities_, costs_),
      pen_(capabilities_, own_attribute),
      front_(static_cast<size_t>(width) * height, Cell{0, false, 0}),
      shown_hash_(static_cast<size_t>(height)),
      shown_hashed_(static_cast<size_t>(height), false) {}

void Presenter::SetCursorKnown(int x, int y) { cursor_ = Cursor{true, x, y}; }

void Presenter::SetDarkBackground(bool dark) { pen_.PaintOwnColours(!dark); }

void Presenter::SetTerminalSize(int width, int height) {
  visible_width_ = width;
  visible_height_ = height;
  shown_hashed_.assign(static_cast<size_t>(height_), false);  // hashed over other columns
}

void Presenter::Forget() {
  for (Cell& cell : front_) cell.Written = false;
  shown_hashed_.assign(static_cast<size_t>(height_), false);
  cursor_.Known = false;
  pen_.Forget();
  clear_first_ = true;
}

void Presenter::ClearScreen() {
  clear_first_ = false;
  if (capabilities_.Clear.empty()) return;  // every written cell is drawn over what is there
  // Where an erase leaves the own blank, the cleared cells are the
  // console's blanks; elsewhere they are cells of the terminal's own colours.
  bool own_blanks = pen_.SetForErase(frame_);
  frame_ += capabilities_.Clear;
  for (Cell& cell : front_) cell = Cell{' ', own_blanks, own_attribute_};
  shown_hashed_.assign(static_cast<size_t>(height_), false);
  cursor_ = Cursor{true, 0, 0};
}

void Presenter::MoveTo(const MemoryConsole& screen, int x, int y) {
  if (cursor_.Known && cursor_.X == x && cursor_.Y == y) return;
  // Writing the cells between again, where they look the same drawn in the
  // current colours, may be the cheapest move of all.
  unsigned rewrite = CursorPlanner::NoWay;
  if (cursor_.Known && cursor_.Y == y && x > cursor_.X && x - cursor_.X <= RewriteLimit) {
    rewrite = 0;
    for (int i = cursor_.X; rewrite != CursorPlanner::NoWay && i < x; ++i) {
      const Cell& shown = Front(i, y);
      bool same = shown.Written && screen.At(i, y).Written && LookOf(shown) == LookOf(screen.At(i, y)) &&
                  pen_.Shows(shown.Attributes, IsBlankGlyph(shown.Char));
      rewrite = same ? rewrite + GlyphOf(shown.Char).Length : CursorPlanner::NoWay;
    }
  }
  Sending sending{&frame_, cursor_, 0};
  PutMove(x, y, sending, rewrite);
  cursor_ = sending.Where;
}

// About what it costs to turn shown row `from_row` (-1: a blank row) into
// wanted row `y`.
unsigned Presenter::RowCost(const MemoryConsole& screen, int y, int from_row, int columns) const {
  const Cell* wanted = WantedRow(screen, y);
  const Cell* shown = from_row < 0 ? nullptr : &front_[static_cast<size_t>(from_row) * width_];
  unsigned cost = 0;
  bool in_run = false;
  for (int x = 0; x < columns; ++x) {
    bool changed = wanted[x].Written ? (shown == nullptr || !(wanted[x] == shown[x])) &&
                                           LookOf(wanted[x]) != (shown == nullptr ? plain_blank_ : LookOf(shown[x]))
                                     : shown != nullptr && shown[x].Written;
    if (changed) cost += 1 + (in_run ? 0 : FrameMeasure::RunCost);
    in_run = changed;
  }
  return cost;
}

void Presenter::Put(const std::string& capability, std::initializer_list<int> parameters, Sending& sending) {
  if (parameters.size() == 0) {
    sending.Cost += static_cast<unsigned>(capability.size());
  } else {
    const int* p = parameters.begin();
    sending.Cost += parameters.size() == 1 ? costs_.Of(capability, p[0]) : costs_.Of(capability, p[0], p[1]);
  }
  if (sending.Bytes != nullptr) ExpandParameters(capability, parameters, *sending.Bytes);
}

void Presenter::PutMove(int x, int y, Sending& sending, unsigned rewrite) {
  Cursor& cursor = sending.Where;
  if (cursor.Known && cursor.X == x && cursor.Y == y) return;
  CursorPlanner::Plan plan = planner_.Cheapest(cursor.Known, cursor.X, cursor.Y, x, y, rewrite);
  sending.Cost += plan.Cost;
  if (sending.Bytes != nullptr) {
    if (plan.Horizontal == CursorPlanner::Across::Rewrite) {
      for (int i = cursor.X; i < x; ++i) sending.Bytes->append(GlyphOf(Front(i, y).Char).View());
    } else {
      pen_.BeforeMove(*sending.Bytes);
      planner_.Append(plan, cursor.X, cursor.Y, x, y, *sending.Bytes);
    }
  }
  cursor = Cursor{true, x, y};
}

void Presenter::PutLines(const std::string& counted, const std::string& single, int count, Sending& sending) {
  unsigned by_count = costs_.Of(counted, count);
  if (!single.empty() && single.size() * static_cast<size_t>(count) < by_count) {
    for (int i = 0; i < count; ++i) Put(single, {}, sending);
  } else {
    Put(counted, {count}, sending);
  }
}

bool Presenter::ScrollInRegion(int top, int bottom, int shift, Sending& sending) {
  const OutputCapabilities& c = capabilities_;
  bool whole = top == 0 && bottom == visible_height_ - 1;
  bool up = shift < 0;  // the rows move up: the terminal scrolls forward
  const std::string& by = up ? c.ScrollUpBy : c.ScrollDownBy;
  const std::string& one = up ? c.ScrollUp : c.ScrollDown;
  if ((by.empty() && one.empty()) || (!whole && c.ScrollRegion.empty())) return false;
  if (!whole) {
    Put(c.ScrollRegion, {top, bottom}, sending);
    sending.Where.Known = false;  // where a new region leaves the cursor varies
  }
  // From the region's bottom row (forward) or its top (reverse).
  PutMove(0, up ? bottom : top, sending);
  PutLines(by, one, std::abs(shift), sending);
  if (!whole) {
    Put(c.ScrollRegion, {0, visible_height_ - 1}, sending);
    sending.Where.Known = false;
  }
  return true;
}

bool Presenter::ScrollByLines(int top, int bottom, int shift, Sending& sending) {
  const OutputCapabilities& c = capabilities_;
  bool up = shift < 0;
  int n = std::abs(shift);
  bool to_bottom = bottom == visible_height_ - 1;
  bool can_delete = !c.DeleteLines.empty() || !c.DeleteLine.empty();
  bool can_insert = !c.InsertLines.empty() || !c.InsertLine.empty();
  // Lines deleted on one side of the band and inserted on the other; a band
  // down to the bottom row needs only one of the two.
  if ((up || !to_bottom) && !can_delete) return false;
  if ((!up || !to_bottom) && !can_insert) return false;
  if (up || !to_bottom) {
    PutMove(0, up ? top : bottom - n + 1, sending);
    PutLines(c.DeleteLines, c.DeleteLine, n, sending);
  }
  if (!up || !to_bottom) {
    PutMove(0, up ? bottom - n + 1 : top, sending);
    PutLines(c.InsertLines, c.InsertLine, n, sending);
  }
  return true;
}

unsigned Presenter::ScrollCost(int top, int bottom, int shift, bool send) {
  Sending in_region{nullptr, cursor_, 0}, by_lines{nullptr, cursor_, 0};
  bool region = ScrollInRegion(top, bottom, shift, in_region);
  bool lines = ScrollByLines(top, bottom, shift, by_lines);
  if (!region && !lines) return CapabilityCosts::None;
  bool use_region = region && (!lines || in_region.Cost <= by_lines.Cost);
  if (send) {
    Sending sending{&frame_, cursor_, 0};
    if (use_region)
      ScrollInRegion(top, bottom, shift, sending);
    else
      ScrollByLines(top, bottom, shift, sending);
    cursor_ = sending.Where;
  }
  return use_region ? in_region.Cost : by_lines.Cost;
}

void Presenter::Scroll(int top, int bottom, int shift) {
  pen_.SetForErase(frame_);  // the rows a scroll uncovers take the current background
  ScrollCost(top, bottom, shift, true);
  auto row = [this](int y) { return front_.begin() + static_cast<ptrdiff_t>(y) * width_; };
  const Cell blank{' ', true, own_attribute_};
  // The rows' hashes move with them; uncovered rows are not hashed yet.
  auto move_row = [&](int to, int from) {
    std::copy(row(from), row(from + 1), row(to));
    shown_hash_[to] = shown_hash_[from];
    shown_hashed_[to] = shown_hashed_[from];
  };
  auto uncover = [&](int y) {
    std::fill(row(y), row(y + 1), blank);
    shown_hashed_[y] = false;
  };
  if (shift > 0) {
    for (int y = bottom; y >= top + shift; --y) move_row(y, y - shift);
    for (int y = top; y < top + shift; ++y) uncover(y);
  } else {
    for (int y = top; y <= bottom + shift; ++y) move_row(y, y - shift);
    for (int y = bottom + shift + 1; y <= bottom; ++y) uncover(y);
  }
}

// The rows' hashes, when first asked for: a shown row's is kept from frame
// to frame until the row changes, and a wanted row that is right as it
// stands has its shown row's. Over the cells' bytes: a cell that looks like
// the wanted one has taken its bytes by now, so rows that look alike hash
// alike.
uint64_t Presenter::RowHash(const Cell* cells, int columns) {
  uint64_t hash = FnvOffsetBasis;
  for (int x = 0; x < columns; ++x)
    hash =
        Mix(hash, cells[x].Written ? (cells[x].Char | static_cast<uint64_t>(cells[x].Attributes) << 8) : UnknownLook);
  return hash;
}

uint64_t Presenter::ShownHash(int y, int columns) {
  if (!shown_hashed_[y]) {
    shown_hash_[y] = RowHash(&front_[static_cast<size_t>(y) * width_], columns);
    shown_hashed_[y] = true;
  }
  return shown_hash_[y];
}

uint64_t Presenter::WantedHash(const MemoryConsole& screen, int y, int columns) {
  if (!hashed_[y]) {
    bool as_shown = measure_.InPlaceCost[y] == 0 && !measure_.PartlyUnwritten[y];
    wanted_hash_[y] = as_shown ? ShownHash(y, columns) : RowHash(WantedRow(screen, y), columns);
    hashed_[y] = true;
  }
  return wanted_hash_[y];
}

long Presenter::BlankRowCost(const MemoryConsole& screen, int y, int columns) {
  if (blank_cost_[y] < 0) blank_cost_[y] = static_cast<long>(RowCost(screen, y, -1, columns));
  return blank_cost_[y];
}

// Finds rows of the wanted frame that the terminal shows moved up or down
// by a few rows (by their hashes), and the band of rows where letting the
// terminal scroll them saves the most; scrolls it when that saves bytes.
bool Presenter::ScrollIfCheaper(const MemoryConsole& screen, int columns, int rows, int& top, int& bottom) {
  const std::vector<unsigned>& in_place = measure_.InPlaceCost;
  blank_cost_.assign(static_cast<size_t>(rows), -1);
  auto blank_cost = [&](int y) { return BlankRowCost(screen, y, columns); };
  auto shown_hash = [&](int y) { return ShownHash(y, columns); };
  auto wanted_hash = [&](int y) { return WantedHash(screen, y, columns); };
  struct Choice {
    long Gain = 0;
    int Top = 0, Bottom = 0, Shift = 0;
  } best;
  for (int shift : {1, -1, 2, -2, 3, -3}) {
    if (std::abs(shift) >= rows) continue;
    long run = 0;
    int start = 0;
    for (int y = 0; y < rows; ++y) {
      int from = y - shift;
      long gain;
      if (from < 0 || from >= rows) {
        gain = -1000000;  // no row of the terminal lands here
      } else if (in_place[y] == 0) {
        // Right as it is: the shift keeps it only if the row it gets is the
        // same; if not, it is drawn again (about as dear as on a blank row).
        gain = wanted_hash(y) == shown_hash(from) ? 0 : -blank_cost(y);
      } else {
        gain = wanted_hash(y) == shown_hash(from) ? in_place[y] : 0;
      }
      if (run <= 0)
        run = gain, start = y;
      else
        run += gain;
      if (run <= best.Gain) continue;
      // The band also holds the rows the scroll uncovers; they go blank.
      int band_top = shift > 0 ? start - shift : start, band_bottom = shift > 0 ? y : y - shift;
      if (band_top < 0 || band_bottom >= rows) continue;
      long net = run;
      for (int z = shift > 0 ? band_top : y + 1; z < (shift > 0 ? start : band_bottom + 1); ++z)
        net -= blank_cost(z) - static_cast<long>(in_place[z]);
      if (net <= best.Gain) continue;
      unsigned cost = ScrollCost(band_top, band_bottom, shift, false);
      if (cost == CapabilityCosts::None) continue;
      net -= static_cast<long>(cost);
      if (net > best.Gain) best = Choice{net, band_top, band_bottom, shift};
    }
  }
  if (best.Gain <= 0) return false;
  Scroll(best.Top, best.Bottom, best.Shift);
  top = best.Top;
  bottom = best.Bottom;
  return true;
}

// Whether rows `y` to the last are all plain blanks, worked out once a frame.
bool Presenter::BlankFrom(const MemoryConsole& screen, int y, int rows, int columns) {
  if (blank_from_[y] >= 0) return blank_from_[y] != 0;
  bool blank = true;
  const Cell* cells = WantedRow(screen, y);
  for (int x = 0; blank && x < columns; ++x) blank = LookOf(cells[x]) == plain_blank_;
  blank = blank && BlankFrom(screen, y + 1, rows, columns);
  blank_from_[y] = blank ? 1 : 0;
  return blank;
}

int Presenter::EraseRun(const MemoryConsole& screen, int x, int y, int columns, int rows) {
  const OutputCapabilities& c = capabilities_;
  const Cell* cells = WantedRow(screen, y);
  const Cell* shown = &front_[static_cast<size_t>(y) * width_];
  int end = x, last_changed = x;
  for (; end < columns && cells[end].Written && LookOf(cells[end]) == plain_blank_; ++end)
    if (!(cells[end] == shown[end]) && LookOf(shown[end]) != plain_blank_) last_changed = end;
  bool to_row_end = end == columns && columns == visible_width_;
  unsigned span = static_cast<unsigned>(last_changed - x + 1);
  enum class Way { Write, Below, LineEnd, LineStart, Characters } way = Way::Write;
  // The corner cannot be written where that would scroll: it must be erased.
  unsigned cost = UnsafeCorner(columns - 1, y) && to_row_end ? CursorPlanner::NoWay : span;
  auto option = [&](bool possible, unsigned option_cost, Way w) {
    if (possible && option_cost < cost) cost = option_cost, way = w;
  };
  option(to_row_end && CoversTerminal() && !c.EraseBelow.empty() && BlankFrom(screen, y + 1, rows, columns),
         CapabilityCosts::Of(c.EraseBelow), Way::Below);
  option(to_row_end, CapabilityCosts::Of(c.EraseToLineEnd), Way::LineEnd);
  option(x == 0, CapabilityCosts::Of(c.EraseToLineStart), Way::LineStart);
  option(true, costs_.Of(c.EraseCharacters, static_cast<int>(span)), Way::Characters);
  if (way == Way::Write) return -1;
  // The erased cells look as wanted; they take the wanted bytes.
  auto erased = [&](int from, int to, int z) {
    for (int i = from; i <= to; ++i) Front(i, z) = screen.At(i, z);
  };
  MoveTo(screen, way == Way::LineStart ? last_changed : x, y);
  pen_.SetForErase(frame_);
  switch (way) {
    case Way::Below:
      frame_ += c.EraseBelow;
      erased(x, columns - 1, y);
      for (int z = y + 1; z < rows; ++z) {
        erased(0, columns - 1, z);
        shown_hashed_[z] = false;
      }
      return columns - 1;
    case Way::LineEnd:
      frame_ += c.EraseToLineEnd;
      erased(x, columns - 1, y);
      return columns - 1;
    case Way::LineStart: frame_ += c.EraseToLineStart; break;
    case Way::Characters: ExpandParameters(c.EraseCharacters, {static_cast<int>(span)}, frame_); break;
    case Way::Write: break;
  }
  erased(x, last_changed, y);
  return last_changed;
}

void Presenter::WriteGlyph(const Cell& cell) {
  frame_.append(GlyphOf(cell.Char).View());
  // The last column leaves the cursor waiting to wrap, or wrapped: its
  // place is moot.
  if (++cursor_.X >= visible_width_) cursor_.Known = false;
}

void Presenter::WriteCorner(const MemoryConsole& screen, int y, const Cell& corner) {
  const OutputCapabilities& c = capabilities_;
  int x = visible_width_ - 1;
  if (x < 1 || (c.InsertCharacter.empty() && c.InsertCharacters.empty())) return;
  MoveTo(screen, x - 1, y);
  pen_.Set(corner.Attributes, frame_);
  WriteGlyph(corner);
  MoveTo(screen, x - 1, y);
  if (!c.InsertCharacter.empty())
    frame_ += c.InsertCharacter;
  else
    ExpandParameters(c.InsertCharacters, {1}, frame_);
  Front(x, y) = Cell{corner.Char, true, corner.Attributes};
  // The inserted blank takes the cell before the corner: write it again.
  Cell& before = Front(x - 1, y);
  const Cell& wanted = screen.At(x - 1, y);
  Cell again = wanted.Written ? wanted : before;
  if (!again.Written) return;
  pen_.Set(again.Attributes, frame_);
  WriteGlyph(again);
  before = Cell{again.Char, true, again.Attributes};
}

void Presenter::DrawRow(const MemoryConsole& screen, int y, int from, int columns, int rows) {
  const Cell* cells = WantedRow(screen, y);
  Cell* shown = &front_[static_cast<size_t>(y) * width_];
  if (std::memcmp(cells + from, shown + from, static_cast<size_t>(columns - from) * sizeof(Cell)) == 0) return;
  int written_up_to = -1;  // blanks up to here are written, not erased
  for (int x = from; x < columns; ++x) {
    const Cell& cell = cells[x];
    if (!cell.Written) {
      // A scroll of the console moved a cell nothing wrote onto a drawn
      // one, and the terminal did not scroll with it: blank the old glyph.
      if (!shown[x].Written) continue;
      Cell blank{' ', true, own_attribute_};
      if (UnsafeCorner(x, y)) {
        WriteCorner(screen, y, blank);
      } else {
        MoveTo(screen, x, y);
        pen_.Set(own_attribute_, frame_);
        WriteGlyph(blank);
      }
      shown[x].Written = false;
      continue;
    }
    if (cell == shown[x]) continue;
    uint32_t look = LookOf(cell);
    if (look == LookOf(shown[x])) {
      shown[x] = cell;
      continue;
    }
    if (look == plain_blank_ && x > written_up_to) {
      int erased_to = EraseRun(screen, x, y, columns, rows);
      if (erased_to >= 0) {
        x = erased_to;
        continue;
      }
      // Cheaper written: the run up to its last change is written.
      written_up_to = x;
      while (written_up_to + 1 < columns && LookOf(cells[written_up_to + 1]) == plain_blank_) ++written_up_to;
    }
    if (UnsafeCorner(x, y)) {  // writing it would scroll the terminal
      WriteCorner(screen, y, cell);
      continue;
    }
    MoveTo(screen, x, y);
    // A blank shows only its background: a pen that has it will do.
    if (!(IsBlankGlyph(cell.Char) && pen_.Shows(cell.Attributes, true))) pen_.Set(cell.Attributes, frame_);
    WriteGlyph(cell);
    shown[x] = Cell{cell.Char, true, cell.Attributes};
  }
}

void Presenter::Present(const MemoryConsole& screen, ByteSink& out) {
  frame_.clear();
  int columns = std::min(width_, visible_width_);
  int rows = std::min(height_, visible_height_);
  bool erases_ok = pen_.ErasesMakeOwnBlanks();
  // No cell is a plain blank where an erase does not leave the own blank.
  plain_blank_ = erases_ok ? LookOf(Cell{' ', true, own_attribute_}) : ~0u;
  measure_.Measure(screen.Cells().data(), front_.data(), width_, columns, rows, plain_blank_);
  hashed_.assign(static_cast<size_t>(rows), false);
  wanted_hash_.resize(static_cast<size_t>(rows));
  blank_from_.assign(static_cast<size_t>(rows) + 1, -1);
  blank_from_[rows] = 1;

  // Rows to draw: those that differ, and all of them after a clear or in
  // a scrolled band.
  int dirty_top = rows, dirty_bottom = -1;
  if (clear_first_ || (CoversTerminal() && measure_.BlanksToDraw > static_cast<unsigned>(columns * rows / 3))) {
    ClearScreen();
    dirty_top = 0, dirty_bottom = rows - 1;
  } else if (width_ >= visible_width_ && measure_.TotalCost > ScrollWorthCost && erases_ok) {
    ScrollIfCheaper(screen, columns, rows, dirty_top, dirty_bottom);
  }
  for (int y = 0; y < rows; ++y) {
    bool scrolled = y >= dirty_top && y <= dirty_bottom;
    if (!scrolled && measure_.InPlaceCost[y] == 0) continue;
    DrawRow(screen, y, scrolled ? 0 : measure_.FirstChange[y], columns, rows);
    // Drawn, the row holds the wanted bytes: its hash is the wanted row's.
    shown_hashed_[y] = hashed_[y] && !measure_.PartlyUnwritten[y];
    shown_hash_[y] = wanted_hash_[y];
  }
  Coord cursor = screen.Cursor();
  if (cursor.X < columns && cursor.Y < rows) MoveTo(screen, cursor.X, cursor.Y);

  if (!frame_.empty()) {
    bool wrap = sync_ && frame_.size() >= SyncThreshold;
    if (wrap) out.Append("\x1b[?2026h");
    out.Append(frame_);
    if (wrap) out.Append("\x1b[?2026l");
  }
  out.Flush();
}

}  // namespace con
