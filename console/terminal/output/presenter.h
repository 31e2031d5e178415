// Puts the in-memory console on a terminal, sending as few bytes as it
// can, and only what the terminal's description declares
// (output_capabilities.h).
//
// The presenter remembers what the terminal shows (the front buffer) and,
// on each Present, brings it to what the console holds (the back buffer):
//
//   - Cells are compared as they look (cell_look.h): two blanks on the
//     same background are the same.
//   - When rows of the new frame are rows the terminal shows, moved up or
//     down (falling sprites), the terminal scrolls them itself where that
//     is cheaper than drawing them again and the terminal can
//     (band_finder.h).
//   - A row whose cells from some column on are shown further right (a
//     stretch before them is gone) has that stretch deleted, where the
//     terminal can delete characters and that is cheaper.
//   - Runs of blanks go out as erases (to the end of the line, from its
//     start, a count of characters, or a whole screen) wherever that is
//     shorter, and only where an erase leaves the console's own blank.
//   - The cursor takes the cheapest move the terminal has (cursor_planner.h).
//   - A colour change is sent only where the colour changes (terminal_pen.h).
//
// Cells nothing ever wrote are never sent. Where the terminal supports
// synchronized updates, a frame large enough to be seen half drawn is
// wrapped in them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_console.h"
#include "console/terminal/output/band_finder.h"
#include "console/terminal/output/band_scroller.h"
#include "console/terminal/output/byte_sink.h"
#include "console/terminal/output/capability_writer.h"
#include "console/terminal/output/cursor_planner.h"
#include "console/terminal/output/frame_measure.h"
#include "console/terminal/output/output_capabilities.h"
#include "console/terminal/output/row_plan.h"
#include "console/terminal/output/shown_screen.h"
#include "console/terminal/output/terminal_pen.h"

namespace con {

class Presenter {
 public:
  // `own_attribute` is the console attribute shown in the terminal's
  // default colours where its background is dark.
  Presenter(int width, int height, uint16_t own_attribute,
            OutputCapabilities capabilities = OutputCapabilities::XtermClass());
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  void SetSynchronizedUpdate(bool supported) { sync_ = supported; }
  // Only where the terminal says its background is dark are its default
  // colours the console's own (light grey on black). Elsewhere (a light
  // background, or one it does not tell) the own colours are painted, or
  // white pictures could vanish; erases and scrolls then leave the own
  // blank only where the terminal erases in the current colour (`bce`).
  void SetDarkBackground(bool dark);
  void SetCursorKnown(int x, int y);
  // The terminal's rows and columns now (after a resize): nothing is sent
  // beyond them.
  void SetTerminalSize(int width, int height);
  // The terminal lost what it showed: clear it and repaint every written
  // cell at the next Present.
  void Forget();

  // Brings the terminal up to `screen`; `after` follows the frame in the
  // same write (a question about it). False when nothing was to be sent.
  bool Present(const MemoryConsole& screen, ByteSink& out, std::string_view after = {});

 private:
  const Cell* WantedRow(const MemoryConsole& screen, int y) const {
    return &screen.Cells()[static_cast<size_t>(y) * width_];
  }

  // A frame's steps: its measure; a clear or the bands scrolled (how many
  // bands, rows drawn whole); each row that differs planned and sent; the
  // bytes delivered.
  void StartFrame(const MemoryConsole& screen);
  int ClearOrScroll(const MemoryConsole& screen, ScrollBand bands[MaxBands]);
  void DrawRow(const MemoryConsole& screen, int y, bool scrolled);
  bool Deliver(ByteSink& out, std::string_view after);

  void ClearScreen();
  // Rows moved by the terminal itself (band_finder.h), with the shown
  // cells moved as the terminal moves them.
  void Scroll(const ScrollBand& band);
  // Whether wanted rows `y` to the last are all plain blanks.
  bool BlankFrom(const MemoryConsole& screen, int y);
  // Plans bringing row `y`, as `shown`, up to date from column `from` on.
  void PlanRow(const MemoryConsole& screen, int y, int from, const Cell* shown, RowPlan& plan);
  // A run of plain blanks from `x` erased where that is cheaper than
  // writing them (or where they cannot be written); the last column it
  // erases, or -1 when they are to be written. `last` is the row's last
  // change.
  int PlanErase(const MemoryConsole& screen, int x, int y, const Cell* shown, int last, RowPlan& plan);
  // Where the cursor is once the steps planned so far for row `y` are sent.
  TerminalCursor CursorAfter(const RowPlan& plan, int y) const;
  // Where the cursor goes after the row being drawn.
  Coord NextStop(const MemoryConsole& screen);
  // The cursor's way through a step of row `Y`: from `In` (where the row's
  // plan leaves it) and, where the step ends the row, on to `Next`.
  struct StepMoves {
    TerminalCursor In;
    int Y;
    bool EndsRow;
    Coord Next;
  };
  unsigned MovesVia(const StepMoves& moves, int x, TerminalCursor after);
  int CheapestPlace(const StepMoves& moves, int lo, int hi, unsigned& cost);
  // Where the row's cells from its first change (`first`, as the measure
  // found it) on are shown further right (a stretch before them is gone),
  // a deletion of that stretch, when that and drawing what is still wrong
  // costs less than drawing the row as it is; false when it does not.
  bool PlanDelete(const MemoryConsole& screen, int y, int first, RowPlan& plan);
  // What moving the cursor to (x, y) costs from where it is, or from `from`.
  unsigned MoveCost(int x, int y) { return MoveFrom(cursor_, x, y); }
  unsigned MoveFrom(TerminalCursor from, int x, int y);
  void SendRow(const MemoryConsole& screen, int y, const RowPlan& plan);
  void SendErase(const MemoryConsole& screen, int y, const RowStep& step);
  void SendDelete(const MemoryConsole& screen, int y, const RowStep& step, const RowPlan& plan);
  void WriteGlyph(const Cell& cell);
  // Writes `corner` into the bottom-right cell where writing it would
  // scroll: next to it, then pushed into place by inserting a blank before
  // it, and the cell next to it written again. Left as it is where the
  // terminal cannot insert.
  void WriteCorner(const MemoryConsole& screen, int y, const Cell& corner);
  void MoveTo(const MemoryConsole& screen, int x, int y);
  // Whether the console covers the whole terminal (no cell of it is left
  // outside the console's rows and columns).
  bool CoversTerminal() const { return width_ >= visible_width_ && height_ >= visible_height_; }
  // Whether the terminal can erase cells short of clearing the screen.
  bool CanEraseCells() const {
    return !capabilities_.EraseCharacters.empty() || !capabilities_.EraseToLineEnd.empty() ||
           !capabilities_.EraseToLineStart.empty() || !capabilities_.EraseBelow.empty();
  }
  // Whether writing the terminal's bottom-right cell would scroll it.
  bool UnsafeCorner(int x, int y) const {
    return x == visible_width_ - 1 && y == visible_height_ - 1 && capabilities_.AutoWrap && !capabilities_.WrapLate;
  }

  int width_, height_;                  // the console's
  int visible_width_, visible_height_;  // the terminal's
  uint16_t own_attribute_;
  const OutputCapabilities capabilities_;
  CapabilityCosts costs_;
  CursorPlanner planner_;
  TerminalPen pen_;
  CapabilityWriter writer_;
  BandScroller scroller_;
  BandFinder band_finder_;
  bool sync_ = false;
  bool clear_first_ = false;
  ShownScreen shown_;
  TerminalCursor cursor_;
  std::string frame_;  // the bytes of the frame being made
  FrameMeasure measure_;
  // Of the frame being made: its columns and rows (the console's that the
  // terminal has), how an erased cell looks (none when erases do not leave
  // the own blank), and which rows down to the last are all plain blanks
  // (-1: not known yet).
  int columns_ = 0, rows_ = 0;
  bool erases_ok_ = false;  // erases leave the own blank
  uint32_t plain_blank_ = 0;
  std::vector<int8_t> blank_from_;
  bool deletes_ok_ = false;  // characters may be deleted: the rows end where the terminal's do
  RowPlan plan_;             // the row being drawn
  // Where the cursor goes after the row being drawn (NextStop): the next
  // row drawn, whether it was scrolled, and its first change once known.
  struct NextRow {
    int Y;
    bool Scrolled;
  } next_row_{};
  std::optional<Coord> next_stop_;
};

}  // namespace con
