/*
 * Start builds the byte-to-character table, reads the buffer into shown_ and passes what it found
 * to the in-memory console. Present then compares the changed rows with shown_, brings shown_ up
 * to date, and has Write send the rectangle from it. Start has to run first, since it sets the
 * handle, the sizes and the table the others use.
 */
#include "console/windows/windows_presenter.h"

#include <algorithm>

namespace con {

namespace {

// Both sides hold their character as UTF-16, from the wide console calls or from Native.
bool SameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

CHAR_INFO WindowsPresenter::Native(const Cell& cell) const {
  CHAR_INFO native{};
  native.Char.UnicodeChar = wide_[cell.Char];
  native.Attributes = cell.Attributes;
  return native;
}

void WindowsPresenter::Start(HANDLE output, MemoryConsole& screen, Coord cursor) {
  output_ = output;
  width_ = screen.Width();
  height_ = screen.Height();
  cursor_ = cursor;
  // Each byte as the system's ANSI code page maps it; no console call.
  for (int b = 0; b < 256; ++b) {
    auto narrow = static_cast<CHAR>(b);
    // A byte that does not convert to exactly one character stands for the character of its own
    // number, so every table entry is set.
    if (MultiByteToWideChar(CP_ACP, 0, &narrow, 1, &wide_[b], 1) != 1) wide_[b] = static_cast<WCHAR>(b);
  }
  shown_.assign(static_cast<size_t>(width_) * height_, CHAR_INFO{});
  // A frame's cells need no memory but this, taken now.
  band_.reserve(static_cast<size_t>(std::max(MaxCellsPerCall, width_)));
  // With 120 columns this gives 66 rows a call, so 300 rows take five calls. The minimum of 1
  // keeps the loop moving when a single row exceeds the limit.
  int rows_per_call = std::max(1, MaxCellsPerCall / width_);
  for (int top = 0; top < height_; top += rows_per_call) {
    int rows = std::min(rows_per_call, height_ - top);
    SMALL_RECT region{0, static_cast<SHORT>(top), static_cast<SHORT>(width_ - 1), static_cast<SHORT>(top + rows - 1)};
    ++calls_;
    ReadConsoleOutputW(output_, &shown_[static_cast<size_t>(top) * width_],
                       COORD{static_cast<SHORT>(width_), static_cast<SHORT>(rows)}, COORD{0, 0}, &region);
  }
  // What the buffer shows becomes the in-memory console's cells, where a
  // byte stands for the character.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const CHAR_INFO& found = shown_[static_cast<size_t>(y) * width_ + x];
      // Where several bytes map to one character the lowest is taken; it converts back to the same
      // character, so the cell still matches shown_.
      const WCHAR* byte = std::find(wide_, wide_ + 256, found.Char.UnicodeChar);
      if (byte != wide_ + 256) screen.Found(x, y, Cell{static_cast<uint8_t>(byte - wide_), true, found.Attributes});
    }
  screen.SetCursorPosition(cursor);
  int top, bottom;
  screen.TakeChangedRows(top, bottom);  // as found: nothing to present
}

void WindowsPresenter::Present(MemoryConsole& screen) {
  int top, bottom;
  if (screen.TakeChangedRows(top, bottom)) {
    // The rectangle of cells that differ from what the buffer shows.
    int left = width_, right = -1, first = -1, last = -1;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < width_; ++x) {
        const Cell& cell = screen.At(x, y);
        if (!cell.Written || SameCell(Native(cell), shown_[static_cast<size_t>(y) * width_ + x])) continue;
        // Differences at (3, 5) and (10, 7) give columns 3..10 and rows 5..7.
        left = std::min(left, x), right = std::max(right, x);
        if (first < 0) first = y;
        last = y;
      }
    if (last >= 0) {
      // The whole rectangle is sent, so shown_ must be right for all of it. Cells never written
      // keep their old copy and go back as they were.
      for (int y = first; y <= last; ++y)
        for (int x = left; x <= right; ++x) {
          const Cell& cell = screen.At(x, y);
          if (cell.Written) shown_[static_cast<size_t>(y) * width_ + x] = Native(cell);
        }
      Write(left, first, right, last);
    }
  }
  Coord cursor = screen.Cursor();
  if (cursor.X != cursor_.X || cursor.Y != cursor_.Y) {
    ++calls_;
    SetConsoleCursorPosition(output_, COORD{cursor.X, cursor.Y});
    cursor_ = cursor;
  }
}

void WindowsPresenter::Write(int left, int top, int right, int bottom) {
  int columns = right - left + 1;
  // Rows per call depend on the rectangle's width, not the buffer's: 8 columns allow 1000 rows in
  // one call.
  int rows_per_call = std::max(1, MaxCellsPerCall / columns);
  for (int from = top; from <= bottom; from += rows_per_call) {
    int rows = std::min(rows_per_call, bottom - from + 1);
    // The call expects rows packed at the rectangle's own width, so they are copied out of the
    // wider shown_. The size stays within what Start reserved.
    band_.resize(static_cast<size_t>(columns) * rows);
    for (int y = 0; y < rows; ++y)
      std::copy_n(&shown_[static_cast<size_t>(from + y) * width_ + left], columns,
                  &band_[static_cast<size_t>(y) * columns]);
    SMALL_RECT region{static_cast<SHORT>(left), static_cast<SHORT>(from), static_cast<SHORT>(right),
                      static_cast<SHORT>(from + rows - 1)};
    ++calls_;
    WriteConsoleOutputW(output_, band_.data(), COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                        COORD{0, 0}, &region);
  }
}

}  // namespace con
