/*
 * Builds one 256-entry glyph table per codeset at compile time and answers lookups from them. Each
 * byte becomes a code point through CodePointOf, which is then encoded as UTF-8 or reduced to a
 * single byte. UseCodeset only moves a file-wide pointer that the one-argument GlyphOf reads; the
 * other form ignores it.
 */
#include "console/terminal/output/glyphs.h"

#include <array>

#include "console/code_page.h"

namespace con {

namespace {

using GlyphTable = std::array<Glyph, 256>;

// A 16-bit code point needs at most three bytes: 0x2588 becomes E2 96 88.
constexpr Glyph Utf8(uint16_t cp) {
  if (cp < 0x80) return Glyph{{static_cast<char>(cp), 0, 0}, 1};
  if (cp < 0x800) return Glyph{{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0}, 2};
  return Glyph{{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                static_cast<char>(0x80 | (cp & 0x3F))},
               3};
}

constexpr Glyph OneByte(int byte) { return Glyph{{static_cast<char>(byte), 0, 0}, 1}; }

// The eight places where ISO-8859-15 differs from ISO-8859-1, and what it
// has there.
constexpr struct {
  uint8_t Place;
  uint16_t Character;
} Latin9Changes[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
                     {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178}};

// The byte showing `cp` in a single-byte codeset, or '?'; never a control.
constexpr int SingleByte(uint16_t cp, Codeset codeset) {
  bool printable_ascii = cp >= 0x20 && cp < 0x7F;
  if (codeset == Codeset::Ascii) return printable_ascii ? cp : '?';
  if (codeset == Codeset::Latin9)
    for (auto change : Latin9Changes) {
      // With Latin9, 0x20AC returns 0xA4, while 0xA4 itself gives '?', because that byte now shows
      // 0x20AC.
      if (cp == change.Character) return change.Place;
      if (cp == change.Place) return '?';  // the Latin-1 character it replaced
    }
  // 0x7F to 0x9F end as '?', which keeps DEL and C1 out.
  return printable_ascii || (cp >= 0xA0 && cp <= 0xFF) ? cp : '?';
}

constexpr GlyphTable Table(Codeset codeset) {
  GlyphTable table{};
  for (int b = 0; b < 256; ++b) {
    uint16_t cp = CodePointOf(static_cast<uint8_t>(b));
    table[b] = codeset == Codeset::Utf8 ? Utf8(cp) : OneByte(SingleByte(cp, codeset));
  }
  return table;
}

// Codeset values index this array, so its order must be that of the enum.
constexpr GlyphTable Tables[] = {Table(Codeset::Utf8), Table(Codeset::Latin1), Table(Codeset::Latin9),
                                 Table(Codeset::Ascii)};
const GlyphTable* in_use = &Tables[0];

}  // namespace

void UseCodeset(Codeset codeset) { in_use = &Tables[static_cast<int>(codeset)]; }

const Glyph& GlyphOf(uint8_t byte) { return (*in_use)[byte]; }

const Glyph& GlyphOf(uint8_t byte, Codeset codeset) { return Tables[static_cast<int>(codeset)][byte]; }

}  // namespace con
