// The presenter's rows: each row that differs is planned from the cells
// wanted and the cells shown (row_plan.h), then its plan is sent, the
// shown screen told of every cell the terminal was sent.
#include <algorithm>
#include <cstring>

#include "console/terminal/output/cell_look.h"
#include "console/terminal/output/cost_model.h"
#include "console/terminal/output/glyphs.h"
#include "console/terminal/output/presenter.h"
#include "console/terminal/output/row_compare.h"
#include "console/terminal/terminfo/terminfo_parameters.h"

namespace con {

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

// Moving to column `x` for the step, and on to the next stop from where
// the step leaves the cursor when the step ends the row.
unsigned Presenter::MovesVia(const StepMoves& moves, int x, TerminalCursor after) {
  unsigned to = MoveFrom(moves.In, x, moves.Y);
  if (!moves.EndsRow) return to;
  return CursorPlanner::Add(to, planner_.Cheapest(after.Known, after.X, after.Y, moves.Next.X, moves.Next.Y).Cost);
}

// The column in `lo`..`hi` where a step that leaves the cursor where it
// starts (an erase) moves the least, and what it moves.
int Presenter::CheapestPlace(const StepMoves& moves, int lo, int hi, unsigned& cost) {
  int best = lo;
  cost = CursorPlanner::NoWay;
  const int places[] = {lo, hi, std::clamp(moves.In.X, lo, hi), std::clamp(static_cast<int>(moves.Next.X), lo, hi)};
  for (const int& at : places) {
    if (std::find(places, &at, at) != &at) continue;  // weighed already
    unsigned via = MovesVia(moves, at, TerminalCursor{true, at, moves.Y});
    if (via < cost) cost = via, best = at;
  }
  return best;
}

// A run of plain blanks from `x` is erased where that is cheaper than
// writing them (or where they cannot be written). Each way weighs the move
// to where it starts and, when the run holds the row's last change, the
// move on from where it leaves the cursor: an erase may start anywhere in
// the blanks around the run that it leaves right, and writing leaves the
// cursor past the run.
int Presenter::PlanErase(const MemoryConsole& screen, int x, int y, const Cell* shown, int last, RowPlan& plan) {
  const OutputCapabilities& c = capabilities_;
  const Cell* cells = WantedRow(screen, y);
  int columns = columns_, end = x, last_changed = x;
  auto plain = [&](int i) { return cells[i].Written && LookOf(cells[i]) == plain_blank_; };
  for (; end < columns && plain(end); ++end)
    if (!SameBytes(cells[end], shown[end]) && LookOf(shown[end]) != plain_blank_) last_changed = end;
  int blanks_from = x;  // the plain blanks just before the run
  while (blanks_from > 0 && plain(blanks_from - 1)) --blanks_from;
  bool to_row_end = end == columns && columns == visible_width_;
  StepMoves moves{CursorAfter(plan, y), y, last < end, Coord{}};
  if (moves.EndsRow) moves.Next = NextStop(screen);
  unsigned span = static_cast<unsigned>(last_changed - x + 1);
  // The corner cannot be written where that would scroll: it must be erased.
  // Nor can they be written where writing a blank erases nothing (overstrike).
  bool writable = !((UnsafeCorner(columns - 1, y) && to_row_end) || capabilities_.Overstrike);
  TerminalCursor past{last_changed + 1 < visible_width_, last_changed + 1, y};
  unsigned cost = writable ? CursorPlanner::Add(span, MovesVia(moves, x, past)) : CursorPlanner::NoWay;
  RowStep step{RowStep::Kind::Erase, x, columns - 1};
  auto option = [&](bool possible, unsigned erase_cost, EraseWay way, int lo, int hi) {
    unsigned moved;
    if (!possible || erase_cost >= cost) return;
    int at = CheapestPlace(moves, lo, hi, moved);
    if (CursorPlanner::Add(erase_cost, moved) < cost)
      cost = CursorPlanner::Add(erase_cost, moved), step.Way = way, step.At = at;
  };
  step.At = -1;
  option(to_row_end && CoversTerminal() && !c.EraseBelow.empty() && BlankFrom(screen, y + 1),
         CapabilityCosts::Of(c.EraseBelow), EraseWay::Below, blanks_from, x);
  option(to_row_end, CapabilityCosts::Of(c.EraseToLineEnd), EraseWay::LineEnd, blanks_from, x);
  // From the row's start, where every cell before the run is to be a plain
  // blank too: it ends anywhere from the run's last change to the blanks' end.
  option(blanks_from == 0, CapabilityCosts::Of(c.EraseToLineStart), EraseWay::LineStart, last_changed, end - 1);
  option(true, costs_.Of(c.EraseCharacters, static_cast<int>(span)), EraseWay::Characters, x, x);
  if (step.At < 0) return -1;  // cheaper written
  step.X = step.Way == EraseWay::LineStart ? 0 : step.At;
  if (step.Way == EraseWay::LineStart) step.To = step.At;
  if (step.Way == EraseWay::Characters) step.To = last_changed;
  plan.Steps.push_back(step);
  return step.To;
}

void Presenter::SendErase(const MemoryConsole& screen, int y, const RowStep& step) {
  const OutputCapabilities& c = capabilities_;
  MoveTo(screen, step.At, y);
  pen_.SetForErase(frame_);
  switch (step.Way) {
    case EraseWay::Below: frame_ += c.EraseBelow; break;
    case EraseWay::LineEnd: frame_ += c.EraseToLineEnd; break;
    case EraseWay::LineStart: frame_ += c.EraseToLineStart; break;
    case EraseWay::Characters: ExpandParameters(c.EraseCharacters, {step.To - step.X + 1}, frame_); break;
  }
  // The erased cells look as wanted; they take the wanted bytes.
  shown_.Erase(y, step.X, step.To, WantedRow(screen, y));
  if (step.Way == EraseWay::Below)
    for (int z = y + 1; z < rows_; ++z) shown_.Erase(z, 0, columns_ - 1, WantedRow(screen, z));
}

// Where the cursor is once a row's planned steps are sent (not known after
// a corner, or once the last column is written).
TerminalCursor Presenter::CursorAfter(const RowPlan& plan, int y) const {
  for (auto step = plan.Steps.rbegin(); step != plan.Steps.rend(); ++step) switch (step->What) {
      case RowStep::Kind::Take: continue;
      case RowStep::Kind::Delete: return TerminalCursor{true, step->X, y};
      case RowStep::Kind::Erase: return TerminalCursor{true, step->At, y};
      case RowStep::Kind::Write:
      case RowStep::Kind::Unwrite: return TerminalCursor{step->To + 1 < visible_width_, step->To + 1, y};
      case RowStep::Kind::Corner: return TerminalCursor{};
    }
  return cursor_;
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

unsigned Presenter::MoveFrom(TerminalCursor from, int x, int y) {
  if (from.Known && from.X == x && from.Y == y) return 0;
  return planner_.Cheapest(from.Known, from.X, from.Y, x, y).Cost;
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
      int erased_to = PlanErase(screen, x, y, shown, last, plan);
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

}  // namespace con
