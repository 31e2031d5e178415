// A console held in memory: the cells, the cursor and the input queue.
//
// It is the truth behind both platforms' devices (framed_console.h), and on
// its own it lets tests drive the console layer and read back every cell.
// Sleeping only counts the time asked for. It remembers which rows changed
// (the Windows presenter copies those alone) and whether anything was
// written at all (a frame with nothing new is not worked out).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <type_traits>
#include <vector>

#include "console/console_device.h"

namespace con {

// Four bytes without padding, so rows of cells compare as bytes.
struct Cell {
  uint8_t Char = ' ';
  // Something wrote the cell. A terminal shows only written cells; in the
  // presenter's copy of what the terminal shows, the cell is known.
  bool Written = false;
  uint16_t Attributes = 0;

  friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>, "a cell has no padding");

class MemoryConsole : public ConsoleDevice {
 public:
  // A buffer of width x height cells whose visible window is all of it.
  MemoryConsole(int width, int height, uint16_t attribute = 0x07);
  // A larger buffer with a window on part of it.
  MemoryConsole(int width, int height, SmallRect window, uint16_t attribute);

  void GetScreenBufferInfo(ScreenBufferInfo& info) override;
  void SetCursorPosition(Coord position) override;
  void FillAttribute(uint16_t attribute, uint32_t length, Coord start) override;
  void FillCharacter(uint8_t character, uint32_t length, Coord start) override;
  void WriteCell(uint8_t character, uint16_t attribute, Coord at) override;
  void Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) override;
  uint32_t GetNumberOfInputEvents() override { return static_cast<uint32_t>(input_.size()); }
  bool ReadInput(InputRecord& record) override;
  void Sleep(uint32_t milliseconds) override { slept_ += milliseconds; }

  void QueueInput(const InputRecord& record) { input_.push_back(record); }
  // A cell as a device found it on its screen at start: not a change.
  void Found(int x, int y, const Cell& cell) {
    if (Inside(x, y)) cells_[Index(x, y)] = cell;
  }
  // The rows any operation changed since the last call, top to bottom;
  // false when none did. They count as unchanged after it.
  bool TakeChangedRows(int& top, int& bottom);
  // Whether any operation changed a cell or moved the cursor since the last
  // call. Kept apart from the changed rows: either may be taken alone.
  bool TakeWritten() {
    bool written = written_;
    written_ = false;
    return written;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  Coord Cursor() const { return cursor_; }
  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  const std::vector<Cell>& Cells() const { return cells_; }
  // The characters of row y, as a string.
  std::string Row(int y) const;
  uint64_t SleptMilliseconds() const { return slept_; }

 private:
  // A run of cells from `start`, continuing on the next rows.
  template <typename Apply>
  void FillRun(uint32_t length, Coord start, Apply apply);
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void Changed(int top, int bottom) {
    written_ = true;
    if (top < changed_top_) changed_top_ = top;
    if (bottom > changed_bottom_) changed_bottom_ = bottom;
  }

  int width_;
  int height_;
  SmallRect window_;
  uint16_t attribute_;
  Coord cursor_;
  std::vector<Cell> cells_;
  std::vector<Cell> scratch_;
  std::deque<InputRecord> input_;
  uint64_t slept_ = 0;
  int changed_top_ = INT32_MAX, changed_bottom_ = -1;
  bool written_ = true;  // a new console is yet to be shown
};

}  // namespace con
