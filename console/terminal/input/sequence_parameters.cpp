/*
 * Splits a sequence's parameter bytes into numbers in one pass, stopping at the first byte that
 * makes them invalid.
 */
#include "console/terminal/input/sequence_parameters.h"

namespace con {

SequenceParameters::SequenceParameters(const uint8_t* bytes, size_t length) {
  for (auto& field : Field)
    for (int& value : field) value = -1;
  size_t at = 0;
  if (at < length && bytes[at] >= 0x3C && bytes[at] <= 0x3F) Marker = bytes[at++];
  int value = 0;
  for (; at < length && Valid; ++at) {
    uint8_t b = bytes[at];
    // An empty first field counts too: ";5" gives Count 2, with Field[0][0] still -1.
    if (Count == 0 && b >= 0x30 && b <= 0x3B) Count = 1;
    if (b >= '0' && b <= '9') {
      if (Count > MaxFields) continue;  // fields past the last kept are read over
      int& v = Field[Count - 1][value];
      v = (v < 0 ? 0 : v) * 10 + (b - '0');
      // Checked after each digit, so v stays far below int overflow.
      if (v > 999999) Valid = false;
    } else if (b == ';') {
      ++Count;
      value = 0;
    } else if (b == ':') {
      if (++value >= MaxValues) Valid = false;
    } else if (b >= 0x20 && b <= 0x2F) {
      Intermediate = b;
    } else {
      Valid = false;
    }
  }
  if (Count > MaxFields) Count = MaxFields;
}

}  // namespace con
