/*
 * Builds key-event records for a US PC keyboard from characters, digits and modifier numbers,
 * using arithmetic and small constant tables, with no state kept between calls. A caller turns a
 * modifier number into flags with ModifierState first, then passes them to a record builder, as
 * KittyKey does. Keypad digits and operators start from KeyWithoutCharacter and gain a character
 * where Ctrl allows one, while KeyOfCharacter works back from a byte to the key and modifiers that
 * type it.
 */
#include "console/terminal/input/key_layout.h"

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
// Indexed by the digit, so ')' for 0 comes first and '!' is at 1.
constexpr char ShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

// Scan codes jump after F10: n = 10 gives 121 and 68, n = 11 gives 122 and 87. Nothing checks n,
// so it must be 1 to 12.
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
    // '@' is at index 2, so it gives key '2', scan code 3, with Shift. The 0 key sits after 9,
    // hence its own scan code 11.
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

uint8_t ShiftedCharacter(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(ShiftedDigits[c - '0']);
  for (auto p : PunctuationKeys)
    if (p.Plain == static_cast<char>(c)) return static_cast<uint8_t>(p.Shifted);
  return c;
}

// Subtracting 1 leaves the bits: 6 becomes 5, Shift and Ctrl. The early return keeps 0 and
// negative numbers from being read as bits.
uint32_t ModifierState(int number) {
  if (number < 2) return 0;
  int bits = number - 1;
  uint32_t state = 0;
  if (bits & 1) state |= SHIFT_PRESSED;
  if (bits & (2 | 32)) state |= LEFT_ALT_PRESSED;
  if (bits & 4) state |= LEFT_CTRL_PRESSED;
  if (bits & 64) state |= CAPSLOCK_ON;
  if (bits & 128) state |= NUMLOCK_ON;
  return state;
}

namespace {

// Set-1 scan codes of keypad 0..9.
constexpr uint8_t KeypadScan[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};

bool CtrlHeld(uint32_t state) { return (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0; }

}  // namespace

KeyEventRecord KeyWithoutCharacter(KeyCodes codes, uint32_t state) {
  KeyEventRecord key;
  key.wVirtualKeyCode = codes.Vk;
  key.wVirtualScanCode = codes.Scan;
  key.dwControlKeyState = state;
  return key;
}

// The digit indexes KeypadScan unchecked, so it must be 0..9; 7 gives virtual key 103 and scan
// code 71.
KeyEventRecord KeypadDigit(int digit, uint32_t state) {
  KeyEventRecord key = KeyWithoutCharacter(KeyCodes{static_cast<uint16_t>(96 + digit), KeypadScan[digit]}, state);
  if (!CtrlHeld(state)) key.uChar = static_cast<uint8_t>('0' + digit);
  return key;
}

KeyEventRecord KeypadOperator(char which, uint32_t state) {
  static constexpr struct {
    char Key;
    KeyCodes Codes;
    bool Enhanced;
  } Operators[] = {{'/', {111, 53}, true},  {'*', {106, 55}, false}, {'-', {109, 74}, false}, {'+', {107, 78}, false},
                   {'.', {110, 83}, false}, {'=', {146, 89}, false}, {'\r', {13, 28}, true}};
  for (const auto& op : Operators) {
    if (op.Key != which) continue;
    KeyEventRecord key = KeyWithoutCharacter(op.Codes, state | (op.Enhanced ? ENHANCED_KEY : 0));
    // Enter keeps its character 13 even under Ctrl, unlike the other operators.
    if (!CtrlHeld(state) || which == '\r') key.uChar = static_cast<uint8_t>(which);
    return key;
  }
  return KeyEventRecord{};
}

KeyEventRecord KeypadBegin(uint32_t state) { return KeyWithoutCharacter(KeyCodes{12, 76}, state); }

// A value outside 0..9 means the point, which KittyKey passes as -1.
KeyCodes KeypadNavigation(int digit_or_point) {
  static constexpr KeyCodes Navigation[10] = {Insert, End, Down, PageDown, Left, {12, 76}, Right, Home, Up, PageUp};
  if (digit_or_point < 0 || digit_or_point > 9) return Delete;
  return Navigation[digit_or_point];
}

}  // namespace con
