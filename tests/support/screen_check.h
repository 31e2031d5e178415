// Whether a terminal emulator shows what an in-memory console holds: every
// written cell's glyph, its background, and its foreground where the glyph
// is not blank (a blank's foreground does not show). Cells nothing wrote
// must show blank: the emulator starts empty.
#pragma once

#include <cstdio>
#include <string>

#include "console/memory_console.h"
#include "console/terminal/glyphs.h"
#include "tests/support/virtual_screen.h"

namespace screen_check {

// The palette index a terminal shows for a console colour; -1 for its own.
inline int Palette(int colour, int own) {
  if (colour == own) return -1;
  int ansi = ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
  return ansi + (colour & 8);
}

// Empty when they agree, else what differs first.
inline std::string Difference(const con::MemoryConsole& console, const VirtualScreen& terminal, uint16_t own) {
  for (int y = 0; y < console.Height(); ++y) {
    std::string row = terminal.Row(y), expected;
    for (int x = 0; x < console.Width(); ++x) {
      const con::Cell& cell = console.At(x, y);
      expected += cell.Written ? std::string(con::GlyphOf(cell.Char).View()) : " ";
    }
    if (row != expected) return "row " + std::to_string(y) + " shows [" + row + "], not [" + expected + "]";
    for (int x = 0; x < console.Width(); ++x) {
      const con::Cell& cell = console.At(x, y);
      if (!cell.Written) continue;
      int background = Palette((cell.Attributes >> 4) & 15, (own >> 4) & 15);
      bool blank = con::GlyphOf(cell.Char).View() == " ";
      int foreground = Palette(cell.Attributes & 15, own & 15);
      if (terminal.Background(x, y) != background || (!blank && terminal.Foreground(x, y) != foreground)) {
        char what[96];
        std::snprintf(what, sizeof what, "cell %d,%d attribute %02x shows fg %d bg %d", x, y, cell.Attributes,
                      terminal.Foreground(x, y), terminal.Background(x, y));
        return what;
      }
    }
  }
  return "";
}

}  // namespace screen_check
