// How a cell looks on a terminal, as one number: cells that look alike
// have the same look, whatever bytes and colours they hold. A blank's
// foreground does not show; the bytes that show the same glyph (0, space
// and no-break space; the bytes without a character) look alike; a cell
// nothing wrote has a look no written cell has.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "console/code_page.h"
#include "console/memory_console.h"

namespace con {

constexpr uint32_t UnknownLook = 0x1FFFF;

inline int Foreground(uint16_t attribute) { return attribute & 15; }
inline int Background(uint16_t attribute) { return (attribute >> 4) & 15; }

namespace look {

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
inline constexpr std::array<uint8_t, 256> GlyphKeys = MakeGlyphKeys();
inline constexpr uint8_t BlankKey = GlyphKeys[' '];

}  // namespace look

inline bool IsBlankGlyph(uint8_t byte) { return look::GlyphKeys[byte] == look::BlankKey; }

// The same bytes: the same look, without working it out.
inline bool SameBytes(const Cell& a, const Cell& b) { return std::memcmp(&a, &b, sizeof(Cell)) == 0; }

// Asked of every cell that changed, so it is a table lookup and a few
// shifts, inline.
inline uint32_t LookOf(const Cell& cell) {
  if (!cell.Written) return UnknownLook;
  uint8_t glyph = look::GlyphKeys[cell.Char];
  uint32_t fg = glyph == look::BlankKey ? 0 : static_cast<uint32_t>(Foreground(cell.Attributes));
  return static_cast<uint32_t>(glyph) << 8 | static_cast<uint32_t>(Background(cell.Attributes)) << 4 | fg;
}

}  // namespace con
