#include "console/terminal/output/presenter.h"

#include <algorithm>

#include "console/terminal/output/cell_look.h"
#include "console/terminal/output/cost_model.h"
#include "console/terminal/output/glyphs.h"
#include "console/terminal/output/row_compare.h"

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

// The next row's first change, or the console's cursor after the last row;
// a scrolled row's is looked for only when asked.
Coord Presenter::NextStop(const MemoryConsole& screen) {
  if (!next_stop_) {
    int y = next_row_.Y;
    next_stop_ = screen.Cursor();
    if (y < rows_)
      next_stop_ =
          Coord{static_cast<int16_t>(next_row_.Scrolled ? FirstDifference(WantedRow(screen, y), shown_.Row(y), columns_)
                                                        : measure_.FirstChange[y]),
                static_cast<int16_t>(y)};
  }
  return *next_stop_;
}

bool Presenter::Present(const MemoryConsole& screen, ByteSink& out, std::string_view after) {
  StartFrame(screen);
  ScrollBand bands[MaxBands];
  int scrolled_bands = ClearOrScroll(screen, bands);
  auto scrolled = [&](int y) {
    for (int band = 0; band < scrolled_bands; ++band)
      if (y >= bands[band].Top && y <= bands[band].Bottom) return true;
    return false;
  };
  auto drawn_from = [&](int y) {
    while (y < rows_ && measure_.InPlaceCost[y] == 0 && !scrolled(y)) ++y;
    return y;
  };
  for (int y = drawn_from(0), next = 0; y < rows_; y = next) {
    next = drawn_from(y + 1);
    next_row_ = NextRow{next, next < rows_ && scrolled(next)};
    next_stop_.reset();
    DrawRow(screen, y, scrolled(y));
  }
  Coord cursor = screen.Cursor();
  if (cursor.X < columns_ && cursor.Y < rows_) MoveTo(screen, cursor.X, cursor.Y);
  return Deliver(out, after);
}

}  // namespace con
