#include "console/terminal/output/cell_look.h"

#include <array>

#include "console/code_page.h"

namespace con {

namespace {

// Bytes that show the same character share a key: the key of the first
// such byte. (A terminal whose codeset lacks characters shows several as
// '?': telling them apart costs a redraw at most, never a wrong picture.)
constexpr std::array<uint8_t, 256> MakeGlyphKeys() {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = static_cast<uint8_t>(b);
    for (int first = 0; first < b; ++first)
      if (CodePointOf(static_cast<uint8_t>(first)) == CodePointOf(static_cast<uint8_t>(b))) {
        table[b] = table[first];
        break;
      }
  }
  return table;
}
constexpr std::array<uint8_t, 256> GlyphKeys = MakeGlyphKeys();
constexpr uint8_t BlankKey = GlyphKeys[' '];

}  // namespace

bool IsBlankGlyph(uint8_t byte) { return GlyphKeys[byte] == BlankKey; }

uint32_t LookOf(const Cell& cell) {
  if (!cell.Written) return UnknownLook;
  uint8_t glyph = GlyphKeys[cell.Char];
  uint32_t fg = glyph == BlankKey ? 0 : static_cast<uint32_t>(Foreground(cell.Attributes));
  return static_cast<uint32_t>(glyph) << 8 | static_cast<uint32_t>(Background(cell.Attributes)) << 4 | fg;
}

}  // namespace con
