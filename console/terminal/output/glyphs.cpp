#include "console/terminal/output/glyphs.h"

#include <array>

#include "console/code_page.h"

namespace con {

namespace {

constexpr Glyph Encode(uint16_t cp) {
  if (cp < 0x80) return Glyph{{static_cast<char>(cp), 0, 0}, 1};
  if (cp < 0x800) return Glyph{{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0}, 2};
  return Glyph{{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                static_cast<char>(0x80 | (cp & 0x3F))},
               3};
}

constexpr std::array<Glyph, 256> Glyphs = [] {
  std::array<Glyph, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = Encode(CodePointOf(static_cast<uint8_t>(b)));
  return table;
}();

}  // namespace

const Glyph& GlyphOf(uint8_t byte) { return Glyphs[byte]; }

}  // namespace con
