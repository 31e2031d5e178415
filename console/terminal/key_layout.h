// The keyboard a terminal's bytes are read as: a US PC keyboard, with the
// virtual-key codes and set-1 scan codes the console's key events carry.
#pragma once

#include <cstdint>

#include "console/key_event.h"

namespace con {

// A key's identity in a key event.
struct KeyCodes {
  uint16_t Vk;
  uint16_t Scan;
};

constexpr KeyCodes Up{38, 72}, Down{40, 80}, Right{39, 77}, Left{37, 75}, Home{36, 71}, End{35, 79}, Insert{45, 82},
    Delete{46, 83}, PageUp{33, 73}, PageDown{34, 81};

// F1..F12: virtual keys 112..123; scan codes 59..68, 87, 88.
KeyCodes FunctionKey(int n);

// The key record of a character typed on a US keyboard (Ctrl+letter and
// bytes 128..255 included), with `extra` control-key flags added.
KeyEventRecord KeyOfCharacter(uint8_t character, uint32_t extra = 0);

}  // namespace con
