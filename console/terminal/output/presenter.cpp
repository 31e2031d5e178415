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
bool Presenter::BlankFrom(const MemoryConsole& screen, int y, int rows, int columns) {
  if (blank_from_[y] >= 0) return blank_from_[y] != 0;
  // Most blank rows are one cell repeated: a row whose cells each equal
  // the next is settled by one comparison and one look.
  const Cell* cells = WantedRow(screen, y);
  bool blank = std::memcmp(cells, cells + 1, static_cast<size_t>(columns - 1) * sizeof(Cell)) == 0 &&
               LookOf(cells[0]) == plain_blank_;
  for (int x = 0; !blank && x < columns && LookOf(cells[x]) == plain_blank_; ++x) blank = x == columns - 1;
  blank = blank && BlankFrom(screen, y + 1, rows, columns);
  blank_from_[y] = blank ? 1 : 0;
  return blank;
}

int Presenter::EraseRun(const MemoryConsole& screen, int x, int y, int columns, int rows) {
  const OutputCapabilities& c = capabilities_;
  const Cell* cells = WantedRow(screen, y);
  const Cell* shown = shown_.Row(y);
  int end = x, last_changed = x;
  for (; end < columns && cells[end].Written && LookOf(cells[end]) == plain_blank_; ++end)
    if (!SameBytes(cells[end], shown[end]) && LookOf(shown[end]) != plain_blank_) last_changed = end;
  bool to_row_end = end == columns && columns == visible_width_;
  unsigned span = static_cast<unsigned>(last_changed - x + 1);
  enum class Way { Write, Below, LineEnd, LineStart, Characters } way = Way::Write;
  // The corner cannot be written where that would scroll: it must be erased.
  // Nor can they be written where writing a blank erases nothing (overstrike).
  unsigned cost =
      (UnsafeCorner(columns - 1, y) && to_row_end) || capabilities_.Overstrike ? CursorPlanner::NoWay : span;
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
  auto erased = [&](int from, int to, int z) { shown_.Erase(z, from, to, WantedRow(screen, z)); };
  MoveTo(screen, way == Way::LineStart ? last_changed : x, y);
  pen_.SetForErase(frame_);
  switch (way) {
    case Way::Below:
      frame_ += c.EraseBelow;
      erased(x, columns - 1, y);
      for (int z = y + 1; z < rows; ++z) erased(0, columns - 1, z);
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

void Presenter::DeleteStretch(const MemoryConsole& screen, int y, int first, int columns) {
  const Cell* cells = WantedRow(screen, y);
  const Cell* shown = shown_.Row(y);
  // The first wanted cell with ink from there, and the same few cells
  // further right in the row shown: how far its cells have to come back.
  int ink = first;
  while (ink < columns && (!cells[ink].Written || LookOf(cells[ink]) == plain_blank_)) ++ink;
  int run = std::min(cost::DeleteMatch, columns - ink), at = ink + 1;
  while (at + run <= columns && !(SameBytes(shown[at], cells[ink]) &&
                                  std::memcmp(shown + at, cells + ink, static_cast<size_t>(run) * sizeof(Cell)) == 0))
    ++at;
  if (at + run > columns) return;
  int stretch = at - ink;
  shifted_.assign(shown, shown + columns);
  std::copy(shown + first + stretch, shown + columns, shifted_.begin() + first);
  std::fill(shifted_.end() - stretch, shifted_.end(), Cell{' ', true, own_attribute_});
  Sending weighed{nullptr, TerminalCursor{true, first, y}, 0};
  writer_.PutCounted(capabilities_.DeleteCharacters, capabilities_.DeleteCharacter, stretch, weighed);
  unsigned deleting =
      cost::RunStart + weighed.Cost + cost::WeighRow(cells, shifted_.data(), columns, plain_blank_).Cost;
  if (deleting >= cost::WeighRow(cells, shown, columns, plain_blank_).Cost) return;
  MoveTo(screen, first, y);
  pen_.SetForErase(frame_);  // the blanks coming in take the current background
  Sending sending{&frame_, cursor_, 0};
  writer_.PutCounted(capabilities_.DeleteCharacters, capabilities_.DeleteCharacter, stretch, sending);
  cursor_ = sending.Where;
  shown_.ReplaceRow(y, shifted_.data(), columns);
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

bool Presenter::DrawRow(const MemoryConsole& screen, int y, int from, int columns, int rows) {
  const Cell* cells = WantedRow(screen, y);
  const Cell* shown = shown_.Row(y);
  if (std::memcmp(cells + from, shown + from, static_cast<size_t>(columns - from) * sizeof(Cell)) == 0) return false;
  // Only the cells from the first whose bytes differ to the last are looked at.
  from += FirstDifference(cells + from, shown + from, columns - from);
  int last = LastDifference(cells, shown, from, columns);
  int written_up_to = -1;  // blanks up to here are written, not erased
  for (int x = from; x <= last; ++x) {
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
      shown_.Unwrite(x, y);
      continue;
    }
    if (SameBytes(cell, shown[x])) continue;
    uint32_t look = LookOf(cell);
    if (look == LookOf(shown[x])) {
      shown_.Write(x, y, cell);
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
    shown_.Write(x, y, Cell{cell.Char, true, cell.Attributes});
  }
  return true;
}

bool Presenter::Present(const MemoryConsole& screen, ByteSink& out, std::string_view after) {
  frame_.clear();
  int columns = std::min(width_, visible_width_);
  int rows = std::min(height_, visible_height_);
  bool erases_ok = pen_.ErasesMakeOwnBlanks();
  // No cell is a plain blank where an erase does not leave the own blank.
  plain_blank_ = erases_ok ? LookOf(Cell{' ', true, own_attribute_}) : ~0u;
  shown_.StartFrame(columns, plain_blank_);
  measure_.Measure(screen.Cells().data(), shown_, width_, columns, rows, plain_blank_);
  // A corner that writing would scroll, where nothing can insert before
  // it, takes only a look it can be mended to.
  bool corner_stuck = capabilities_.AutoWrap && !capabilities_.WrapLate && capabilities_.InsertCharacter.empty() &&
                      capabilities_.InsertCharacters.empty() && rows == visible_height_;
  bool corner_erasable = !capabilities_.EraseToLineEnd.empty() || !capabilities_.EraseCharacters.empty() ||
                         !capabilities_.EraseBelow.empty();
  deletes_ok_ = erases_ok && columns == visible_width_ &&
                (!capabilities_.DeleteCharacter.empty() || !capabilities_.DeleteCharacters.empty());
  blank_from_.assign(static_cast<size_t>(rows) + 1, -1);
  blank_from_[rows] = 1;

  // Rows to draw: those that differ, and all of them after a clear or in
  // a scrolled band.
  ScrollBand bands[MaxBands];
  int scrolled_bands = 0;
  // Where a blank written over a glyph does not erase it (overstrike) and
  // no erase can, a glyph goes only with a cleared screen.
  bool blanks_need_a_clear = capabilities_.Overstrike && measure_.BlanksToDraw > 0 && !CanEraseCells();
  if (clear_first_ || blanks_need_a_clear ||
      (CoversTerminal() && measure_.BlanksToDraw > static_cast<unsigned>(columns * rows / 3))) {
    ClearScreen();
    bands[0] = ScrollBand{0, rows - 1, 0};
    scrolled_bands = 1;
  } else if (width_ >= visible_width_ && measure_.TotalCost > cost::ScrollSearchFloor && erases_ok) {
    BandFinder::Frame frame{
        screen.Cells().data(),        width_,         columns, rows, &measure_, &shown_, plain_blank_,
        corner_stuck ? rows - 1 : -1, corner_erasable};
    scrolled_bands = band_finder_.Find(frame, scroller_, cursor_, bands);
    for (int i = 0; i < scrolled_bands; ++i) Scroll(bands[i]);
  }
  for (int y = 0, band = 0; y < rows; ++y) {
    while (band < scrolled_bands && bands[band].Bottom < y) ++band;
    bool scrolled = band < scrolled_bands && y >= bands[band].Top;
    if (!scrolled && measure_.InPlaceCost[y] == 0) continue;
    // A row in place that costs enough to draw may have lost a stretch.
    if (deletes_ok_ && !scrolled && measure_.InPlaceCost[y] > cost::DeleteFloor)
      DeleteStretch(screen, y, measure_.FirstChange[y], columns);
    DrawRow(screen, y, scrolled ? 0 : measure_.FirstChange[y], columns, rows);
  }
  Coord cursor = screen.Cursor();
  if (cursor.X < columns && cursor.Y < rows) MoveTo(screen, cursor.X, cursor.Y);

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

}  // namespace con
