// A picture of the game for the README, made from its own frame: the
// game's start-up and 60 ticks of play (a fixed seed; the ship moving
// right, then firing) on the in-memory console, written as an SVG with the
// console's 16 colours, one text run per row and colour.
//
//   build/tools/game_picture docs/starfall.svg     (make picture)
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/crt.h"
#include "console/memory_console.h"
#include "console/terminal/output/glyphs.h"
#include "game/player.h"
#include "game/tick.h"
#include "tests/support/seeded_start.h"

namespace {

constexpr int Width = 80, Height = 45, CellWidth = 9, CellHeight = 18;

// The console's colours by attribute nibble: blue 1, green 2, red 4, bright 8.
const char* const Colours[16] = {"#000000", "#000080", "#008000", "#008080", "#800000", "#800080",
                                 "#808000", "#c0c0c0", "#808080", "#0000ff", "#00ff00", "#00ffff",
                                 "#ff0000", "#ff00ff", "#ffff00", "#ffffff"};

std::string Escaped(std::string_view glyph) {
  if (glyph == "&") return "&amp;";
  if (glyph == "<") return "&lt;";
  if (glyph == ">") return "&gt;";
  return std::string(glyph);
}

// One element a run: a background where it is not the window's black,
// and the run's text, each piece between spaces placed at its own column.
std::string Svg(const con::MemoryConsole& screen) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(Width * CellWidth) +
                    "\" height=\"" + std::to_string(Height * CellHeight) + "\" font-family=\"monospace\" font-size=\"" +
                    std::to_string(CellHeight - 3) + "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"" + std::string(Colours[0]) + "\"/>\n";
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width;) {
      uint16_t attribute = screen.At(x, y).Attributes;
      int end = x;
      while (end < Width && screen.At(end, y).Attributes == attribute) ++end;
      int background = (attribute >> 4) & 7;
      if (background != 0)
        svg += "<rect x=\"" + std::to_string(x * CellWidth) + "\" y=\"" + std::to_string(y * CellHeight) +
               "\" width=\"" + std::to_string((end - x) * CellWidth) + "\" height=\"" + std::to_string(CellHeight) +
               "\" fill=\"" + Colours[background] + "\"/>\n";
      for (int at = x; at < end;) {
        auto glyph = [&](int column) {
          const con::Cell& cell = screen.At(column, y);
          return cell.Written ? std::string(con::GlyphOf(cell.Char).View()) : std::string(" ");
        };
        if (glyph(at) == " ") {
          ++at;
          continue;
        }
        int from = at;
        std::string text;
        for (; at < end && glyph(at) != " "; ++at) text += Escaped(glyph(at));
        svg += "<text x=\"" + std::to_string(from * CellWidth) + "\" y=\"" +
               std::to_string(y * CellHeight + CellHeight - 4) + "\" fill=\"" + Colours[attribute & 15] + "\">" + text +
               "</text>\n";
      }
      x = end;
    }
  return svg + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: game_picture OUTPUT.svg\n");
    return 2;
  }
  // Opened before the game reads its pictures from their folder.
  FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || chdir(DATA_DIR) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  con::MemoryConsole screen(Width, Height, 0x07);
  con::CrtStartUp(screen);
  StartWithSeed(20261212);
  for (int tick = 0; tick < 60; ++tick) {
    C = tick < 12 ? RIGHT : tick < 59 ? 0 : ' ';
    PlayTick();
  }
  std::string svg = Svg(screen);
  if (std::fwrite(svg.data(), 1, svg.size(), out) != svg.size() || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
