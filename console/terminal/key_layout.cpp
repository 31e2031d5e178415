/*
 * Works out which key press on a US keyboard gives a character, through a chain of range tests
 * backed by small constant tables. Virtual key, scan code and modifiers are set together, and the
 * modifiers are added to the caller's flags. No state is kept between calls.
 */
#include "console/terminal/key_layout.h"

namespace con {

namespace {

// Set-1 scan codes of the letters a..z.
constexpr uint8_t LetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Punctuation of a US keyboard: unshifted, shifted, virtual key, scan code.
struct Punctuation {
  char Plain, Shifted;
  uint16_t Vk, Scan;
};
constexpr Punctuation PunctuationKeys[] = {
    {'-', '_', 189, 12}, {'=', '+', 187, 13},  {'[', '{', 219, 26}, {']', '}', 221, 27},
    {';', ':', 186, 39}, {'\'', '"', 222, 40}, {'`', '~', 192, 41}, {'\\', '|', 220, 43},
    {',', '<', 188, 51}, {'.', '>', 190, 52},  {'/', '?', 191, 53},
};
// Indexed by the digit on the same key: '@' at index 2 gives virtual key '2' and scan code 3.
constexpr char ShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

// Scan codes jump after F10: n = 10 gives 121 and 68, n = 11 gives 122 and 87.
KeyCodes FunctionKey(int n) {
  return KeyCodes{static_cast<uint16_t>(111 + n), static_cast<uint16_t>(n <= 10 ? 58 + n : 76 + n)};
}

KeyEventRecord KeyOfCharacter(uint8_t c, uint32_t extra) {
  KeyEventRecord key;
  key.uChar = c;
  key.dwControlKeyState = extra;
  auto set = [&key](uint16_t vk, uint16_t scan, uint32_t state = 0) {
    key.wVirtualKeyCode = vk;
    key.wVirtualScanCode = scan;
    key.dwControlKeyState |= state;
  };
  if (c >= 'a' && c <= 'z')
    set(static_cast<uint16_t>(c - 'a' + 'A'), LetterScan[c - 'a']);
  else if (c >= 'A' && c <= 'Z')
    set(c, LetterScan[c - 'A'], SHIFT_PRESSED);
  else if (c >= '1' && c <= '9')
    set(c, static_cast<uint16_t>(c - '1' + 2));
  else if (c == '0')
    set('0', 11);
  else if (c == ' ')
    set(32, 57);
  else if (c == 13)
    set(13, 28);
  else if (c == 9)
    set(9, 15);
  else if (c == 27)
    set(27, 1);
  else if (c == 127 || c == 8) {
    set(8, 14);
    key.uChar = 8;
  } else if (c == 0)
    set('2', 3, LEFT_CTRL_PRESSED | SHIFT_PRESSED);
  else if (c >= 1 && c <= 26)
    set(static_cast<uint16_t>('A' + c - 1), LetterScan[c - 1], LEFT_CTRL_PRESSED);
  else if (c >= 128)
    set(0, 0);
  else {
    for (int d = 0; d < 10; ++d)
      if (ShiftedDigits[d] == c) set(static_cast<uint16_t>('0' + d), d == 0 ? 11 : d + 1, SHIFT_PRESSED);
    for (auto p : PunctuationKeys) {
      if (p.Plain == c) set(p.Vk, p.Scan);
      if (p.Shifted == c) set(p.Vk, p.Scan, SHIFT_PRESSED);
    }
    // Ctrl with \ ] ^ _ sends 28..31.
    if (c >= 28 && c <= 31) {
      static constexpr KeyCodes Ctrl[] = {{220, 43}, {221, 27}, {'6', 7}, {189, 12}};
      set(Ctrl[c - 28].Vk, Ctrl[c - 28].Scan, LEFT_CTRL_PRESSED);
    }
  }
  return key;
}

}  // namespace con
