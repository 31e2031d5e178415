/*
 * Looks a Unicode character up in the upper half of CodePoints; values below 0x80 map to
 * themselves.
 */
#include "console/code_page.h"

namespace con {

int ByteOfCodePoint(uint32_t code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  for (int b = 0x80; b < 256; ++b)
    if (CodePoints[b] == code_point) return b;
  return -1;
}

}  // namespace con
