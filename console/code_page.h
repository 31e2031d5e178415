// The console's characters: a cell holds a byte, and each byte stands for
// one Unicode character, as the system's ANSI code page (Windows-1252)
// shows it on the console.
//
// Bytes 32..126 stand for themselves, 128..255 for the Windows-1252
// characters (the five bytes it leaves undefined for '?'), and the control
// bytes 1..31 and 127 for the PC console's glyphs; 0 is blank. No byte
// stands for a control character, so nothing written into a cell can reach
// a terminal as a control sequence.
#pragma once

#include <array>
#include <cstdint>

namespace con {

// The character each byte shows.
inline constexpr std::array<uint16_t, 256> CodePoints = [] {
  std::array<uint16_t, 256> table{};
  constexpr uint16_t PcControls[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                       0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                       0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                       0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252.
  constexpr uint16_t Windows1252High[32] = {0x20AC, '?',    0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, '?',    0x017D, '?',
                                            '?',    0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, '?',    0x017E, 0x0178};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<uint16_t>(b);
  for (int b = 0; b < 32; ++b) table[b] = PcControls[b];
  table[127] = 0x2302;
  for (int b = 0; b < 32; ++b) table[0x80 + b] = Windows1252High[b];
  table[0xA0] = ' ';  // no-break space
  table[0xAD] = '-';  // a soft hyphen may show as nothing and shift the row
  return table;
}();

// The character a cell's byte shows.
constexpr uint16_t CodePointOf(uint8_t byte) { return CodePoints[byte]; }

// The cell byte for a Unicode character, or -1 when no byte shows it.
int ByteOfCodePoint(uint32_t code_point);

}  // namespace con
