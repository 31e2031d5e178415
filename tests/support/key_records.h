// Key-event records as the console gives them, for tests that type keys.
#pragma once

#include <cstdint>

#include "console/key_event.h"

// A key pressed: its virtual key, set-1 scan code, character (0 for none)
// and control-key flags.
inline con::InputRecord KeyPress(uint16_t vk, uint16_t scan, uint8_t character, uint32_t state = 0) {
  return con::InputRecord{con::KEY_EVENT, con::KeyEventRecord{true, 1, vk, scan, character, state}};
}
// The same key released.
inline con::InputRecord KeyRelease(uint16_t vk, uint16_t scan, uint8_t character = 0, uint32_t state = 0) {
  return con::InputRecord{con::KEY_EVENT, con::KeyEventRecord{false, 1, vk, scan, character, state}};
}
