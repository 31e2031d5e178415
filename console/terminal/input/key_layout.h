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

// A key that gives no character: the grey and function keys (enhanced
// where the console marks them so), or a modifier key alone.
KeyEventRecord KeyWithoutCharacter(KeyCodes codes, uint32_t state);

// The numeric keypad, as the console reports it: digits with Num Lock on
// give their character; Ctrl takes the character away (the console's
// rules then remap the key); Enter and '/' are enhanced keys.
KeyEventRecord KeypadDigit(int digit, uint32_t state);
// One of "/*-+.=" or '\r' for the keypad's Enter.
KeyEventRecord KeypadOperator(char key, uint32_t state);
// Keypad 5 with Num Lock off.
KeyEventRecord KeypadBegin(uint32_t state);
// Keypad 0..9 and '.' with Num Lock off: the editing and arrow keys, not
// enhanced (their grey twins are).
KeyCodes KeypadNavigation(int digit_or_point);

// The modifier keys alone: Shift, Ctrl, Alt, left or right.
constexpr KeyCodes LeftShift{16, 42}, RightShift{16, 54}, Ctrl{17, 29}, Alt{18, 56}, CapsLock{20, 58}, NumLock{144, 69},
    ScrollLock{145, 70};

// The key record of a character typed on a US keyboard (Ctrl+letter and
// bytes 128..255 included), with `extra` control-key flags added.
KeyEventRecord KeyOfCharacter(uint8_t character, uint32_t extra = 0);

// What Shift makes of a character's key on a US keyboard ('a' to 'A', '1'
// to '!'); other characters stay as they are.
uint8_t ShiftedCharacter(uint8_t character);

// The control-key flags of a modifier number as xterm and the kitty
// keyboard protocol send it: 1 + (Shift 1, Alt 2, Ctrl 4, Super 8, Hyper
// 16, Meta 32, Caps Lock 64, Num Lock 128). Meta counts as Alt; Super and
// Hyper have no flag. Numbers below 2 carry none.
uint32_t ModifierState(int number);

}  // namespace con
