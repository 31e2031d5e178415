// Puts the in-memory console on a terminal, sending as few bytes as it can.
//
// The presenter remembers what the terminal shows (the front buffer) and,
// on each Present, brings it to what the console holds (the back buffer):
//
//   - Cells are compared as they look: a blank's foreground does not show,
//     so two blanks on the same background are the same.
//   - When rows of the new frame are rows the terminal shows, moved up or
//     down (falling sprites), the terminal scrolls them itself, within a
//     scrolling region, if that is cheaper than drawing them again.
//   - Runs of blanks go out as erases (to the end of the line, a count of
//     characters, or a whole screen) wherever that is shorter; only on the
//     terminal's own background, which every terminal erases alike.
//   - The cursor takes the cheapest move, relative or absolute, combined.
//   - A colour change is sent only where the colour changes.
//
// Cells nothing ever wrote are never sent. Where the terminal supports
// synchronized updates, a frame large enough to be seen half drawn is
// wrapped in them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "console/terminal/byte_sink.h"

namespace con {

class Presenter {
 public:
  // `own_attribute` is the console attribute shown in the terminal's
  // default colours; a cell's foreground or background that equals its
  // part is sent as the default.
  Presenter(int width, int height, uint16_t own_attribute);

  void SetSynchronizedUpdate(bool supported) { sync_ = supported; }
  // On a light background the console's own colours (light grey on black)
  // are painted as such, not as the terminal's defaults, or white pictures
  // would vanish on it. Erases and scrolls fill with the terminal's default
  // background, so there every blank is painted instead.
  void SetLightBackground(bool light);
  void SetCursorKnown(int x, int y);
  // The terminal's rows and columns now (after a resize): nothing is sent
  // beyond them.
  void SetTerminalSize(int width, int height);
  // The terminal lost what it showed: clear it and repaint every written
  // cell at the next Present.
  void Forget();

  void Present(const MemoryConsole& screen, ByteSink& out);

  // Frames smaller than this are sent unwrapped: they reach the terminal in
  // one piece anyway.
  static constexpr size_t SyncThreshold = 256;

 private:
  static constexpr uint16_t NoPen = 0xFFFF;

  Cell& Front(int x, int y) { return front_[static_cast<size_t>(y) * width_ + x]; }

  void ClearScreen();
  // True when it scrolled, with the rows it scrolled.
  bool ScrollIfCheaper(const MemoryConsole& screen, int columns, int rows, int& top, int& bottom);
  unsigned RowCost(const MemoryConsole& screen, int y, int from_row, int columns) const;
  void ScrollRegion(int top, int bottom, int shift);
  bool BlankFrom(const MemoryConsole& screen, int y, int rows, int columns);
  // Brings row `y` up to date from column `from` on.
  void DrawRow(const MemoryConsole& screen, int y, int from, int columns, int rows);
  void MoveTo(const MemoryConsole& screen, int x, int y);
  void SetPen(uint16_t attribute);
  void PlainPen();
  void Append(std::string_view bytes) { frame_.append(bytes); }
  void AppendNumber(unsigned value) { frame_ += std::to_string(value); }
  void Csi(unsigned n, char final);  // "CSI n final", n left out when 1

  int width_, height_;                  // the console's
  int visible_width_, visible_height_;  // the terminal's
  uint16_t own_attribute_;
  bool sync_ = false;
  bool light_ = false;
  bool clear_first_ = false;
  std::vector<Cell> front_;  // what the terminal shows; Written: known
  // The terminal's cursor and colours, when known.
  bool cursor_known_ = false;
  int cursor_x_ = 0, cursor_y_ = 0;
  uint16_t pen_ = NoPen;
  std::string frame_;  // the bytes of the frame being made
  // Of the frame being made: how a plain blank looks, which rows down to
  // the last are all plain blanks (-1: not known yet), how each cell of the
  // row being drawn looks and where its stretches of blanks end, and the
  // rows' costs and hashes.
  uint32_t plain_blank_ = 0;
  std::vector<int8_t> blank_from_;
  std::vector<uint32_t> row_look_;
  std::vector<long> blank_cost_;
  std::vector<int> blank_end_;
  std::vector<uint64_t> wanted_hash_;
  std::vector<bool> hashed_, partly_unwritten_;
  std::vector<int> first_change_;
  // The shown rows' hashes, kept until a row changes.
  std::vector<uint64_t> shown_hash_;
  std::vector<bool> shown_hashed_;
  std::vector<unsigned> in_place_cost_;
};

}  // namespace con
