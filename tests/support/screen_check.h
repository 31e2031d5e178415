// Whether a terminal emulator shows what an in-memory console holds: every
// written cell's glyph, its background, and its foreground where the glyph
// is not blank (a blank's foreground does not show). Cells nothing wrote
// must show blank: the emulator starts empty.
#pragma once

#include <cstdio>
#include <string>

#include "console/memory_console.h"
#include "console/terminal/output/glyphs.h"
#include "tests/support/virtual_screen.h"

namespace screen_check {

// How a terminal is to show the console's colours.
struct Showing {
  // The console's own colours painted, not left to the terminal's defaults.
  bool OwnPainted = false;
  // 16 (or more): palette 0-15. 8: a bright foreground is its base colour
  // in bold, a bright background its base colour. 0: no colours at all, and
  // none compared.
  int Colours = 16;
  // A cell whose colours the terminal cannot be given (its glyph still counts).
  int UncolouredX = -1, UncolouredY = -1;
  // With 8 colours, a bright foreground in bold; not where the terminal
  // forbids bold with colour.
  bool BrightAsBold = true;
};

// The palette index a terminal shows for a console colour; -1 for its own.
inline int Palette(int colour, int own, const Showing& showing = {}) {
  if (colour == own && !showing.OwnPainted) return -1;
  int ansi = ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
  return ansi + (showing.Colours >= 16 ? (colour & 8) : 0);
}

// Empty when they agree, else what differs first. `Screen` is the in-memory
// emulator or any screen that reads back the same way.
template <typename Screen = VirtualScreen>
std::string Difference(const con::MemoryConsole& console, const Screen& terminal, uint16_t own,
                       const Showing& showing = {}) {
  for (int y = 0; y < console.Height(); ++y) {
    std::string row = terminal.Row(y), expected;
    for (int x = 0; x < console.Width(); ++x) {
      const con::Cell& cell = console.At(x, y);
      expected += cell.Written ? std::string(con::GlyphOf(cell.Char).View()) : " ";
    }
    if (row != expected) return "row " + std::to_string(y) + " shows [" + row + "], not [" + expected + "]";
    if (showing.Colours == 0) continue;
    for (int x = 0; x < console.Width(); ++x) {
      const con::Cell& cell = console.At(x, y);
      if (!cell.Written || (x == showing.UncolouredX && y == showing.UncolouredY)) continue;
      int fg = cell.Attributes & 15, bg = (cell.Attributes >> 4) & 15;
      int background = Palette(bg, (own >> 4) & 15, showing);
      bool blank = con::GlyphOf(cell.Char).View() == " ";
      int foreground = Palette(fg, own & 15, showing);
      bool bold = showing.Colours < 16 && showing.BrightAsBold && foreground >= 0 && (fg & 8) != 0;
      if (terminal.Background(x, y) != background ||
          (!blank &&
           (terminal.Foreground(x, y) != foreground || (showing.Colours < 16 && terminal.Bold(x, y) != bold)))) {
        char what[112];
        std::snprintf(what, sizeof what, "cell %d,%d attribute %02x shows fg %d%s bg %d", x, y, cell.Attributes,
                      terminal.Foreground(x, y), terminal.Bold(x, y) ? " bold" : "", terminal.Background(x, y));
        return what;
      }
    }
  }
  return "";
}

}  // namespace screen_check
