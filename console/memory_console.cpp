/*
 * Carries out console operations on a row-major vector of cells and hands out queued input. Cell
 * operations skip what falls outside the buffer and report the rows they touched to Changed, whose
 * range TakeChangedRows returns and resets. Both fills go through FillRun; Scroll works from a
 * copy.
 */
#include "console/memory_console.h"

#include <algorithm>

namespace con {

// Window edges are inclusive: 80 x 25 gives a window from 0, 0 to 79, 24.
MemoryConsole::MemoryConsole(int width, int height, uint16_t attribute)
    : MemoryConsole(width, height, SmallRect{0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1)},
                    attribute) {}

MemoryConsole::MemoryConsole(int width, int height, SmallRect window, uint16_t attribute)
    : width_(width),
      height_(height),
      window_(window),
      attribute_(attribute),
      cells_(static_cast<size_t>(width) * height, Cell{' ', false, attribute}) {}

void MemoryConsole::GetScreenBufferInfo(ScreenBufferInfo& info) {
  info.dwSize = {static_cast<int16_t>(width_), static_cast<int16_t>(height_)};
  info.dwCursorPosition = cursor_;
  info.wAttributes = attribute_;
  info.srWindow = window_;
}

void MemoryConsole::SetCursorPosition(Coord position) {
  // A cursor set to where it already stands leaves written_ alone, so it does not call for a new
  // frame.
  if (!Inside(position.X, position.Y) || (position.X == cursor_.X && position.Y == cursor_.Y)) return;
  cursor_ = position;
  written_ = true;
}

// Applies the change to consecutive cells, cut off at the buffer's end. In a buffer 80 wide, 20
// cells from column 70 of row 2 are indexes 230 to 249, so rows 2 to 3 are reported.
template <typename Apply>
void MemoryConsole::FillRun(uint32_t length, Coord start, Apply apply) {
  if (!Inside(start.X, start.Y)) return;
  size_t from = Index(start.X, start.Y);
  size_t to = std::min(cells_.size(), from + length);
  for (size_t i = from; i < to; ++i) {
    apply(cells_[i]);
    cells_[i].Written = true;
  }
  if (to > from) Changed(start.Y, static_cast<int>((to - 1) / static_cast<size_t>(width_)));
}

void MemoryConsole::FillAttribute(uint16_t attribute, uint32_t length, Coord start) {
  FillRun(length, start, [attribute](Cell& cell) { cell.Attributes = attribute; });
}

void MemoryConsole::FillCharacter(uint8_t character, uint32_t length, Coord start) {
  FillRun(length, start, [character](Cell& cell) { cell.Char = character; });
}

void MemoryConsole::WriteCell(uint8_t character, uint16_t attribute, Coord at) {
  if (!Inside(at.X, at.Y)) return;
  cells_[Index(at.X, at.Y)] = Cell{character, true, attribute};
  Changed(at.Y, at.Y);
}

// Source and destination may overlap, so moved cells are read from the copy, not from cells
// already filled. Moving rows 1 to 24 up to row 0 fills rows 1 to 24, then lands the old ones on 0
// to 23, leaving row 24 as fill.
void MemoryConsole::Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) {
  auto in = [](const SmallRect& r, int x, int y) { return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom; };
  scratch_ = cells_;  // reuses its storage: scrolling does not allocate
  int dx = destination.X - source.Left;
  int dy = destination.Y - source.Top;
  // Uncovered first: every source cell inside the clip becomes the fill...
  for (int y = source.Top; y <= source.Bottom; ++y)
    for (int x = source.Left; x <= source.Right; ++x)
      if (Inside(x, y) && in(clip, x, y)) cells_[Index(x, y)] = Cell{fill.Char, true, fill.Attributes};
  // ...then the moved cells land, where they lie inside the clip.
  for (int y = source.Top; y <= source.Bottom; ++y)
    for (int x = source.Left; x <= source.Right; ++x) {
      int tx = x + dx, ty = y + dy;
      if (Inside(x, y) && Inside(tx, ty) && in(clip, tx, ty)) cells_[Index(tx, ty)] = scratch_[Index(x, y)];
    }
  // Spans both the source and destination rows, held to the buffer; the clip is not considered, so
  // the range can be wider than what changed.
  Changed(std::max(0, std::min<int>(source.Top, destination.Y)),
          std::min(height_ - 1, std::max<int>(source.Bottom, destination.Y + source.Bottom - source.Top)));
}

bool MemoryConsole::TakeChangedRows(int& top, int& bottom) {
  if (changed_bottom_ < changed_top_) return false;
  top = changed_top_;
  bottom = changed_bottom_;
  // An empty range has its top above any row number and its bottom below, so the next change sets
  // both ends.
  changed_top_ = INT32_MAX;
  changed_bottom_ = -1;
  return true;
}

// Oldest record first; with none queued, the caller's record is left as it was.
bool MemoryConsole::ReadInput(InputRecord& record) {
  if (input_.empty()) return false;
  record = input_.front();
  input_.pop_front();
  return true;
}

std::string MemoryConsole::Row(int y) const {
  std::string row;
  for (int x = 0; x < width_; ++x) row.push_back(static_cast<char>(At(x, y).Char));
  return row;
}

}  // namespace con
