#include "console/terminal/output/cell_look.h"

#include <array>

#include "console/terminal/output/glyphs.h"

namespace con {

namespace {

// Bytes that look alike share a key: the key of the first byte with the
// same glyph.
std::array<uint8_t, 256> MakeGlyphKeys() {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = static_cast<uint8_t>(b);
    for (int first = 0; first < b; ++first)
      if (GlyphOf(static_cast<uint8_t>(first)).View() == GlyphOf(static_cast<uint8_t>(b)).View()) {
        table[b] = table[first];
        break;
      }
  }
  return table;
}
const std::array<uint8_t, 256> GlyphKeys = MakeGlyphKeys();
const uint8_t BlankKey = GlyphKeys[' '];

}  // namespace

bool IsBlankGlyph(uint8_t byte) { return GlyphKeys[byte] == BlankKey; }

uint32_t LookOf(const Cell& cell) {
  if (!cell.Written) return UnknownLook;
  uint8_t glyph = GlyphKeys[cell.Char];
  uint32_t fg = glyph == BlankKey ? 0 : static_cast<uint32_t>(Foreground(cell.Attributes));
  return static_cast<uint32_t>(glyph) << 8 | static_cast<uint32_t>(Background(cell.Attributes)) << 4 | fg;
}

}  // namespace con
