// How a cell looks on a terminal, as one number: cells that look alike
// have the same look, whatever bytes and colours they hold. A blank's
// foreground does not show; the bytes that show the same glyph (0, space
// and no-break space; the bytes without a character) look alike; a cell
// nothing wrote has a look no written cell has.
#pragma once

#include <cstdint>

#include "console/memory_console.h"

namespace con {

constexpr uint32_t UnknownLook = 0x1FFFF;

inline int Foreground(uint16_t attribute) { return attribute & 15; }
inline int Background(uint16_t attribute) { return (attribute >> 4) & 15; }

bool IsBlankGlyph(uint8_t byte);
uint32_t LookOf(const Cell& cell);

}  // namespace con
