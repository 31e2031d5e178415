#include "console/terminal/output/presenter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/terminal/output/cell_look.h"
#include "console/terminal/output/cost_model.h"
#include "console/terminal/output/glyphs.h"
#include "console/terminal/output/row_compare.h"
#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

Presenter::Presenter(int width, int height, uint16_t own_attribute, OutputCapabilities capabilities)
    : width_(width),
      height_(height),
      visible_width_(width),
      visible_height_(height),
      own_attribute_(own_attribute),
      capabilities_(std::move(capabilities)),
      planner_(capabilities_, costs_),
      pen_(capabilities_, own_attribute),
      writer_(costs_, planner_, pen_),
      scroller_(capabilities_, writer_, height),
      shown_(width, height, Cell{' ', true, own_attribute}) {}

void Presenter::SetCursorKnown(int x, int y) { cursor_ = TerminalCursor{true, x, y}; }

void Presenter::SetDarkBackground(bool dark) { pen_.PaintOwnColours(!dark); }

void Presenter::SetTerminalSize(int width, int height) {
  visible_width_ = width;
  visible_height_ = height;
  scroller_.SetTerminalHeight(height);
}

void Presenter::Forget() {
  shown_.ForgetAll();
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
  shown_.Clear(Cell{' ', own_blanks, own_attribute_});
  cursor_ = TerminalCursor{true, 0, 0};
}

void Presenter::MoveTo(const MemoryConsole& screen, int x, int y) {
  if (cursor_.Known && cursor_.X == x && cursor_.Y == y) return;
  // Writing the cells between again, where they look the same drawn in the
  // current colours, may be the cheapest move of all.
  unsigned rewrite = CursorPlanner::NoWay;
  if (cursor_.Known && cursor_.Y == y && x > cursor_.X && x - cursor_.X <= cost::RewriteLimit) {
    rewrite = 0;
    for (int i = cursor_.X; rewrite != CursorPlanner::NoWay && i < x; ++i) {
      const Cell& shown = shown_.At(i, y);
      bool same = shown.Written && screen.At(i, y).Written && LookOf(shown) == LookOf(screen.At(i, y)) &&
                  pen_.Shows(shown.Attributes, IsBlankGlyph(shown.Char));
      rewrite = same ? rewrite + GlyphOf(shown.Char).Length : CursorPlanner::NoWay;
    }
  }
  Sending sending{&frame_, cursor_, 0};
  writer_.PutMove(x, y, sending, rewrite, shown_.Row(y));
  cursor_ = sending.Where;
}

void Presenter::Scroll(const ScrollBand& band) {
  pen_.SetForErase(frame_);  // the rows a scroll uncovers take the current background
  scroller_.Send(band, frame_, cursor_);
  // The uncovered rows are blank, unless the terminal may bring back rows
  // it kept beyond that edge of the screen: then they are not known.
  bool retained = band.Shift > 0 ? capabilities_.RetainsAbove && band.Top == 0
                                 : capabilities_.RetainsBelow && band.Bottom == visible_height_ - 1;
  shown_.Scroll(band, retained ? Cell{0, false, 0} : Cell{' ', true, own_attribute_});
}

// Whether rows `y` to the last are all plain blanks, worked out once a frame.
bool Presenter::BlankFrom(const MemoryConsole& screen, int y) {
  if (blank_from_[y] >= 0) return blank_from_[y] != 0;
  // Most blank rows are one cell repeated: a row whose cells each equal
  // the next is settled by one comparison and one look.
  const Cell* cells = WantedRow(screen, y);
  int columns = columns_;
  bool blank = std::memcmp(cells, cells + 1, static_cast<size_t>(columns - 1) * sizeof(Cell)) == 0 &&
               LookOf(cells[0]) == plain_blank_;
  for (int x = 0; !blank && x < columns && LookOf(cells[x]) == plain_blank_; ++x) blank = x == columns - 1;
  blank = blank && BlankFrom(screen, y + 1);
  blank_from_[y] = blank ? 1 : 0;
  return blank;
}

// A run of plain blanks from `x` is erased where that is cheaper than
// writing them (or where they cannot be written).
int Presenter::PlanErase(const MemoryConsole& screen, int x, int y, const Cell* shown, RowPlan& plan) {
  const OutputCapabilities& c = capabilities_;
  const Cell* cells = WantedRow(screen, y);
  int columns = columns_, end = x, last_changed = x;
  for (; end < columns && cells[end].Written && LookOf(cells[end]) == plain_blank_; ++end)
    if (!SameBytes(cells[end], shown[end]) && LookOf(shown[end]) != plain_blank_) last_changed = end;
  bool to_row_end = end == columns && columns == visible_width_;
  unsigned span = static_cast<unsigned>(last_changed - x + 1);
  // The corner cannot be written where that would scroll: it must be erased.
  // Nor can they be written where writing a blank erases nothing (overstrike).
  unsigned cost =
      (UnsafeCorner(columns - 1, y) && to_row_end) || capabilities_.Overstrike ? CursorPlanner::NoWay : span;
  bool erase = false;
  EraseWay way = EraseWay::Characters;
  auto option = [&](bool possible, unsigned option_cost, EraseWay w) {
    if (possible && option_cost < cost) cost = option_cost, way = w, erase = true;
  };
  option(to_row_end && CoversTerminal() && !c.EraseBelow.empty() && BlankFrom(screen, y + 1),
         CapabilityCosts::Of(c.EraseBelow), EraseWay::Below);
  option(to_row_end, CapabilityCosts::Of(c.EraseToLineEnd), EraseWay::LineEnd);
  // From the row's start, where every cell before the run is to be a plain
  // blank too: it ends at the run's last change, where what follows it
  // goes on.
  bool blanks_before = true;
  for (int i = 0; i < x && blanks_before; ++i) blanks_before = cells[i].Written && LookOf(cells[i]) == plain_blank_;
  option(blanks_before, CapabilityCosts::Of(c.EraseToLineStart), EraseWay::LineStart);
  option(true, costs_.Of(c.EraseCharacters, static_cast<int>(span)), EraseWay::Characters);
  if (!erase) return -1;
  int to = way == EraseWay::Below || way == EraseWay::LineEnd ? columns - 1 : last_changed;
  plan.Steps.push_back({RowStep::Kind::Erase, x, to, way});
  return to;
}

void Presenter::SendErase(const MemoryConsole& screen, int y, const RowStep& step) {
  const OutputCapabilities& c = capabilities_;
  MoveTo(screen, step.Way == EraseWay::LineStart ? step.To : step.X, y);
  pen_.SetForErase(frame_);
  switch (step.Way) {
    case EraseWay::Below: frame_ += c.EraseBelow; break;
    case EraseWay::LineEnd: frame_ += c.EraseToLineEnd; break;
    case EraseWay::LineStart: frame_ += c.EraseToLineStart; break;
    case EraseWay::Characters: ExpandParameters(c.EraseCharacters, {step.To - step.X + 1}, frame_); break;
  }
  // The erased cells look as wanted; they take the wanted bytes.
  shown_.Erase(y, step.Way == EraseWay::LineStart ? 0 : step.X, step.To, WantedRow(screen, y));
  if (step.Way == EraseWay::Below)
    for (int z = y + 1; z < rows_; ++z) shown_.Erase(z, 0, columns_ - 1, WantedRow(screen, z));
}

// The first wanted cell with ink from `first`, and the same few cells
// further right in the row shown: how far its cells have to come back.
bool Presenter::PlanDelete(const MemoryConsole& screen, int y, int first, RowPlan& plan) {
  const Cell* cells = WantedRow(screen, y);
  const Cell* shown = shown_.Row(y);
  int columns = columns_, ink = first;
  while (ink < columns && (!cells[ink].Written || LookOf(cells[ink]) == plain_blank_)) ++ink;
  int run = std::min(cost::DeleteMatch, columns - ink), at = ink + 1;
  while (at + run <= columns && !(SameBytes(shown[at], cells[ink]) &&
                                  std::memcmp(shown + at, cells + ink, static_cast<size_t>(run) * sizeof(Cell)) == 0))
    ++at;
  if (at + run > columns) return false;
  int stretch = at - ink;
  std::vector<Cell>& shifted = plan.Shifted;
  shifted.assign(shown, shown + columns);
  std::copy(shown + first + stretch, shown + columns, shifted.begin() + first);
  std::fill(shifted.end() - stretch, shifted.end(), Cell{' ', true, own_attribute_});
  // Deleting anywhere in the cells before `first` that repeat `stretch`
  // cells on (blanks, mostly) leaves the same row: the deletion goes where
  // the cursor gets to the cheapest (the row's start, after a carriage
  // return).
  // The moves weighed: to `first`, to the stretch's start, and straight
  // down or up from where the cursor is.
  int leftmost = first;
  while (leftmost > 0 && SameBytes(shown[leftmost - 1], shown[leftmost - 1 + stretch])) --leftmost;
  int where = first;
  unsigned move = MoveCost(first, y);
  for (int x : {leftmost, cursor_.Known ? cursor_.X : first})
    if (x >= leftmost && x < first)
      if (unsigned to_x = MoveCost(x, y); to_x < move) where = x, move = to_x;
  Sending weighed{nullptr, TerminalCursor{true, where, y}, 0};
  writer_.PutCounted(capabilities_.DeleteCharacters, capabilities_.DeleteCharacter, stretch, weighed);
  // Both weighed with the move to where they start; the first run of the
  // drawing is weighed with its move already.
  unsigned deleting = move + weighed.Cost + cost::WeighRow(cells, shifted.data(), columns, plain_blank_).Cost;
  unsigned drawing = MoveCost(first, y) + cost::WeighRow(cells, shown, columns, plain_blank_).Cost - cost::RunStart;
  if (deleting >= drawing) return false;
  plan.Steps.push_back({RowStep::Kind::Delete, where, where, EraseWay::Characters, stretch});
  return true;
}

unsigned Presenter::MoveCost(int x, int y) {
  if (cursor_.Known && cursor_.X == x && cursor_.Y == y) return 0;
  return planner_.Cheapest(cursor_.Known, cursor_.X, cursor_.Y, x, y).Cost;
}

void Presenter::SendDelete(const MemoryConsole& screen, int y, const RowStep& step, const RowPlan& plan) {
  MoveTo(screen, step.X, y);
  pen_.SetForErase(frame_);  // the blanks coming in take the current background
  Sending sending{&frame_, cursor_, 0};
  writer_.PutCounted(capabilities_.DeleteCharacters, capabilities_.DeleteCharacter, step.Count, sending);
  cursor_ = sending.Where;
  shown_.ReplaceRow(y, plan.Shifted.data(), columns_);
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
  shown_.Write(x, y, Cell{corner.Char, true, corner.Attributes});
  // The inserted blank takes the cell before the corner: write it again.
  const Cell& wanted = screen.At(x - 1, y);
  Cell again = wanted.Written ? wanted : shown_.At(x - 1, y);
  if (!again.Written) return;
  pen_.Set(again.Attributes, frame_);
  WriteGlyph(again);
  shown_.Write(x - 1, y, Cell{again.Char, true, again.Attributes});
}

// Only the cells from the first whose bytes differ to the last are looked at.
void Presenter::PlanRow(const MemoryConsole& screen, int y, int from, const Cell* shown, RowPlan& plan) {
  const Cell* cells = WantedRow(screen, y);
  int columns = columns_;
  if (std::memcmp(cells + from, shown + from, static_cast<size_t>(columns - from) * sizeof(Cell)) == 0) return;
  from += FirstDifference(cells + from, shown + from, columns - from);
  int last = LastDifference(cells, shown, from, columns);
  int written_up_to = -1;  // blanks up to here are written, not erased
  for (int x = from; x <= last; ++x) {
    const Cell& cell = cells[x];
    if (!cell.Written) {
      // A scroll of the console moved a cell nothing wrote onto a drawn
      // one, and the terminal did not scroll with it: blank the old glyph.
      if (shown[x].Written) plan.Steps.push_back({RowStep::Kind::Unwrite, x, x});
      continue;
    }
    if (SameBytes(cell, shown[x])) continue;
    uint32_t look = LookOf(cell);
    if (look == LookOf(shown[x])) {
      plan.Steps.push_back({RowStep::Kind::Take, x, x});
      continue;
    }
    if (look == plain_blank_ && x > written_up_to) {
      int erased_to = PlanErase(screen, x, y, shown, plan);
      if (erased_to >= 0) {
        x = erased_to;
        continue;
      }
      // Cheaper written: the run up to its last change is written.
      written_up_to = x;
      while (written_up_to + 1 < columns && LookOf(cells[written_up_to + 1]) == plain_blank_) ++written_up_to;
    }
    if (UnsafeCorner(x, y))  // writing it would scroll the terminal
      plan.Steps.push_back({RowStep::Kind::Corner, x, x});
    else
      plan.Write(x);
  }
}

void Presenter::SendRow(const MemoryConsole& screen, int y, const RowPlan& plan) {
  const Cell* cells = WantedRow(screen, y);
  for (const RowStep& step : plan.Steps) {
    switch (step.What) {
      case RowStep::Kind::Delete: SendDelete(screen, y, step, plan); break;
      case RowStep::Kind::Erase: SendErase(screen, y, step); break;
      case RowStep::Kind::Take: shown_.Write(step.X, y, cells[step.X]); break;
      case RowStep::Kind::Write:
        for (int x = step.X; x <= step.To; ++x) {
          const Cell& cell = cells[x];
          MoveTo(screen, x, y);
          // A blank shows only its background: a pen that has it will do.
          if (!(IsBlankGlyph(cell.Char) && pen_.Shows(cell.Attributes, true))) pen_.Set(cell.Attributes, frame_);
          WriteGlyph(cell);
          shown_.Write(x, y, Cell{cell.Char, true, cell.Attributes});
        }
        break;
      case RowStep::Kind::Unwrite: {
        Cell blank{' ', true, own_attribute_};
        if (UnsafeCorner(step.X, y)) {
          WriteCorner(screen, y, blank);
        } else {
          MoveTo(screen, step.X, y);
          pen_.Set(own_attribute_, frame_);
          WriteGlyph(blank);
        }
        shown_.Unwrite(step.X, y);
        break;
      }
      case RowStep::Kind::Corner: WriteCorner(screen, y, cells[step.X]); break;
    }
  }
}

// A row that costs enough to draw may have lost a stretch (in place, or
// after a scroll); a row in a scrolled band is drawn whole.
void Presenter::DrawRow(const MemoryConsole& screen, int y, bool scrolled) {
  plan_.Steps.clear();
  const Cell* shown = shown_.Row(y);
  const Cell* cells = WantedRow(screen, y);
  if (scrolled && std::memcmp(cells, shown, static_cast<size_t>(columns_) * sizeof(Cell)) == 0) return;
  if (deletes_ok_) {
    // A scrolled row is weighed by the deletion itself, where its shown
    // cells are found further right.
    int first = scrolled ? FirstDifference(cells, shown, columns_) : measure_.FirstChange[y];
    bool worth = scrolled || measure_.InPlaceCost[y] > cost::DeleteFloor;
    if (worth && PlanDelete(screen, y, first, plan_)) shown = plan_.Shifted.data();
  }
  PlanRow(screen, y, scrolled ? 0 : measure_.FirstChange[y], shown, plan_);
  SendRow(screen, y, plan_);
}

void Presenter::StartFrame(const MemoryConsole& screen) {
  frame_.clear();
  columns_ = std::min(width_, visible_width_);
  rows_ = std::min(height_, visible_height_);
  erases_ok_ = pen_.ErasesMakeOwnBlanks();
  // No cell is a plain blank where an erase does not leave the own blank.
  plain_blank_ = erases_ok_ ? LookOf(Cell{' ', true, own_attribute_}) : ~0u;
  shown_.StartFrame(columns_, plain_blank_);
  measure_.Measure(screen.Cells().data(), shown_, width_, columns_, rows_, plain_blank_);
  deletes_ok_ = erases_ok_ && columns_ == visible_width_ &&
                (!capabilities_.DeleteCharacter.empty() || !capabilities_.DeleteCharacters.empty());
  blank_from_.assign(static_cast<size_t>(rows_) + 1, -1);
  blank_from_[rows_] = 1;
}

// A clear where most of the frame is to go blank, else the bands the
// terminal scrolls; every row of either is drawn whole.
int Presenter::ClearOrScroll(const MemoryConsole& screen, ScrollBand bands[MaxBands]) {
  // Where a blank written over a glyph does not erase it (overstrike) and
  // no erase can, a glyph goes only with a cleared screen.
  bool blanks_need_a_clear = capabilities_.Overstrike && measure_.BlanksToDraw > 0 && !CanEraseCells();
  if (clear_first_ || blanks_need_a_clear ||
      (CoversTerminal() && measure_.BlanksToDraw > static_cast<unsigned>(columns_ * rows_ / 3))) {
    ClearScreen();
    bands[0] = ScrollBand{0, rows_ - 1, 0};
    return 1;
  }
  if (width_ < visible_width_ || measure_.TotalCost <= cost::ScrollSearchFloor || !erases_ok_) return 0;
  // A corner that writing would scroll, where nothing can insert before
  // it, takes only a look it can be mended to.
  bool corner_stuck = capabilities_.AutoWrap && !capabilities_.WrapLate && capabilities_.InsertCharacter.empty() &&
                      capabilities_.InsertCharacters.empty() && rows_ == visible_height_;
  bool corner_erasable = !capabilities_.EraseToLineEnd.empty() || !capabilities_.EraseCharacters.empty() ||
                         !capabilities_.EraseBelow.empty();
  BandFinder::Frame frame{
      screen.Cells().data(),         width_,         columns_, rows_, &measure_, &shown_, plain_blank_,
      corner_stuck ? rows_ - 1 : -1, corner_erasable};
  int count = band_finder_.Find(frame, scroller_, cursor_, bands);
  for (int i = 0; i < count; ++i) Scroll(bands[i]);
  return count;
}

bool Presenter::Deliver(ByteSink& out, std::string_view after) {
  if (!frame_.empty()) {
    bool wrap = sync_ && frame_.size() >= cost::SyncThreshold;
    if (wrap) out.Append("\x1b[?2026h");
    out.Append(frame_);
    if (wrap) out.Append("\x1b[?2026l");
    out.Append(after);
  }
  out.Flush();
  return !frame_.empty();
}

bool Presenter::Present(const MemoryConsole& screen, ByteSink& out, std::string_view after) {
  StartFrame(screen);
  ScrollBand bands[MaxBands];
  int scrolled_bands = ClearOrScroll(screen, bands);
  for (int y = 0, band = 0; y < rows_; ++y) {
    while (band < scrolled_bands && bands[band].Bottom < y) ++band;
    bool scrolled = band < scrolled_bands && y >= bands[band].Top;
    if (scrolled || measure_.InPlaceCost[y] > 0) DrawRow(screen, y, scrolled);
  }
  Coord cursor = screen.Cursor();
  if (cursor.X < columns_ && cursor.Y < rows_) MoveTo(screen, cursor.X, cursor.Y);
  return Deliver(out, after);
}

}  // namespace con
