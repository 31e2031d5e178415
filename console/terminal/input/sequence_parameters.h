// The parameters of a CSI or SS3 sequence, the bytes between its
// introducer ("ESC [" or "ESC O") and its final byte: fields split by ';',
// each of up to three values split by ':' (the kitty keyboard protocol's
// "code:shifted:base"), an optional private marker before them and an
// intermediate byte after them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace con {

struct SequenceParameters {
  static constexpr int MaxFields = 4;
  static constexpr int MaxValues = 3;

  int Field[MaxFields][MaxValues];  // -1 where a value is left out
  int Count = 0;                    // fields present (at most MaxFields are kept)
  uint8_t Marker = 0;               // '?', '<', '=' or '>' before the numbers
  uint8_t Intermediate = 0;         // 0x20..0x2F after them
  bool Valid = true;                // false for a byte no parameter may hold, or a value past 999999

  SequenceParameters(const uint8_t* bytes, size_t length);

  // Value `value` of field `field`, or `absent` when it is left out.
  int Get(int field, int value = 0, int absent = 1) const {
    if (field >= Count || Field[field][value] < 0) return absent;
    return Field[field][value];
  }
};

}  // namespace con
