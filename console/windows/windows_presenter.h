// Brings the Windows console's screen buffer up to the in-memory console,
// a frame at a time (framed_console.h says when).
//
// It keeps a copy of what the buffer shows, read from it once at start.
// Each frame it looks at the rows the in-memory console changed, finds the
// rectangle of cells that differ from what is shown, and writes that
// rectangle in one WriteConsoleOutputW (split into bands only where it is
// larger than one call takes), then sets the cursor if it moved: a frame
// is one or two console calls, and lands whole. A cell's byte goes out as
// the system's ANSI code page maps it, converted in the program, so the
// console's own output code page is never switched.
//
// A cell the program never wrote keeps what the buffer showed at start.
// One that held a character no byte stands for is left to the buffer, and
// if a scroll moves it, the move is not followed there.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "console/memory_console.h"

namespace con {

class WindowsPresenter {
 public:
  // The most cells one call writes or reads: 64 KiB of CHAR_INFO at most,
  // the console host's limit for a call on some systems.
  static constexpr int MaxCellsPerCall = 8000;

  // `calls` counts every console call made.
  explicit WindowsPresenter(uint64_t& calls) : calls_(calls) {}

  // Reads what the buffer `output` shows into `screen` and into the copy,
  // and where its cursor is.
  void Start(HANDLE output, MemoryConsole& screen, Coord cursor);
  void Present(MemoryConsole& screen);

 private:
  CHAR_INFO Native(const Cell& cell) const;
  // Writes rows `top`..`bottom`, columns `left`..`right` of the copy.
  void Write(int left, int top, int right, int bottom);

  uint64_t& calls_;
  HANDLE output_ = nullptr;
  int width_ = 0, height_ = 0;
  WCHAR wide_[256] = {};
  std::vector<CHAR_INFO> shown_;
  std::vector<CHAR_INFO> band_;  // the cells of one call
  Coord cursor_;
};

}  // namespace con
