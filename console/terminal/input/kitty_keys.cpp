#include "console/terminal/input/kitty_keys.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "console/code_page.h"
#include "console/terminal/input/key_layout.h"

namespace con {

namespace {

// How a row of the table makes its key.
enum class Shape {
  Character,       // KeyOfCharacter(Character)
  Alone,           // a key without a character: Codes, enhanced or not
  KeypadOperator,  // KeypadOperator(Character)
  KeypadBegin,
};

struct FunctionalKey {
  int Code;
  Shape Made;
  uint8_t Character;
  KeyCodes Codes;
  bool Enhanced;
};

// The keys whose code is no character of their own: Escape, Enter, Tab and
// Backspace by their control codes, the rest from the protocol's private
// range. Keypad digits and its navigation keys are ranges, below.
constexpr FunctionalKey FunctionalKeys[] = {
    {27, Shape::Character, 27, {}, false},
    {13, Shape::Character, 13, {}, false},
    {127, Shape::Character, 8, {}, false},
    {9, Shape::Character, 9, {}, false},
    {57358, Shape::Alone, 0, CapsLock, false},
    {57359, Shape::Alone, 0, ScrollLock, false},
    {57360, Shape::Alone, 0, NumLock, false},
    {57361, Shape::Alone, 0, {44, 55}, true},   // Print Screen
    {57362, Shape::Alone, 0, {19, 69}, false},  // Pause
    {57363, Shape::Alone, 0, {93, 93}, true},   // Menu
    {57409, Shape::KeypadOperator, '.', {}, false},
    {57410, Shape::KeypadOperator, '/', {}, false},
    {57411, Shape::KeypadOperator, '*', {}, false},
    {57412, Shape::KeypadOperator, '-', {}, false},
    {57413, Shape::KeypadOperator, '+', {}, false},
    {57414, Shape::KeypadOperator, '\r', {}, false},
    {57415, Shape::KeypadOperator, '=', {}, false},
    {57416, Shape::KeypadOperator, '.', {}, false},
    {KittyKeypadBegin, Shape::KeypadBegin, 0, {}, false},
    {57441, Shape::Alone, 0, LeftShift, false},
    {57447, Shape::Alone, 0, RightShift, false},
    {57442, Shape::Alone, 0, Ctrl, false},
    {57448, Shape::Alone, 0, Ctrl, true},
    {57443, Shape::Alone, 0, Alt, false},
    {57449, Shape::Alone, 0, Alt, true},
};
constexpr int KeypadDigitsFirst = 57399;      // keypad 0..9 with Num Lock on
constexpr int KeypadNavigationFirst = 57417;  // keypad Left .. Delete with it off
constexpr int KeypadNavigationLast = 57426;
// The navigation codes' keypad digits: Left, Right, Up, Down, PageUp,
// PageDown, Home, End, Insert, Delete ('.', given as -1).
constexpr int NavigationDigits[] = {4, 6, 8, 2, 9, 3, 7, 1, 0, -1};
// The protocol's private-use range holds no text keys.
constexpr int PrivateFirst = 57344, PrivateLast = 63743;

KeyEventRecord Made(const FunctionalKey& row, uint32_t state) {
  switch (row.Made) {
    case Shape::Character: return KeyOfCharacter(row.Character, state);
    case Shape::Alone: return KeyWithoutCharacter(row.Codes, state | (row.Enhanced ? ENHANCED_KEY : 0));
    case Shape::KeypadOperator: return KeypadOperator(static_cast<char>(row.Character), state);
    case Shape::KeypadBegin: return KeypadBegin(state);
  }
  return KeyEventRecord{};
}

// A text key: its character as the keyboard makes it under Shift, Caps
// Lock and Ctrl; false when the character has no byte in the console's
// code page.
bool TextKey(int code, int shifted, uint32_t state, KeyEventRecord& key) {
  bool ctrl = state & LEFT_CTRL_PRESSED, shift = state & SHIFT_PRESSED;
  int character = code;
  if (shift) character = shifted >= 0 ? shifted : (code < 128 ? ShiftedCharacter(static_cast<uint8_t>(code)) : code);
  if ((state & CAPSLOCK_ON) && character < 128 && std::isalpha(character))
    character = shift ? std::tolower(character) : std::toupper(character);
  int byte = character < 128 ? character : ByteOfCodePoint(static_cast<uint32_t>(character));
  if (byte < 0) return false;
  // Ctrl makes letters and [ \ ] control characters, as on the console.
  if (ctrl && (std::isalpha(byte) || byte == '[' || byte == '\\' || byte == ']')) byte = std::toupper(byte) & 0x1F;
  key = KeyOfCharacter(static_cast<uint8_t>(byte), state);
  return true;
}

}  // namespace

bool KittyKey(const SequenceParameters& p, KeyEventRecord& key) {
  int code = p.Get(0, 0, 0), shifted = p.Get(0, 1, -1);
  uint32_t state = ModifierState(p.Get(1));
  auto row = std::find_if(std::begin(FunctionalKeys), std::end(FunctionalKeys),
                          [code](const FunctionalKey& k) { return k.Code == code; });
  if (row != std::end(FunctionalKeys)) {
    key = Made(*row, state);
    if (code == 9 && (state & LEFT_CTRL_PRESSED)) key.uChar = 0;  // the console gives Ctrl+Tab no character
  } else if (code >= KeypadDigitsFirst && code < KeypadDigitsFirst + 10) {
    key = KeypadDigit(code - KeypadDigitsFirst, state);
  } else if (code >= KeypadNavigationFirst && code <= KeypadNavigationLast) {
    key = KeyWithoutCharacter(KeypadNavigation(NavigationDigits[code - KeypadNavigationFirst]), state);
  } else if (code < 32 || code >= 0x110000 || (code >= PrivateFirst && code <= PrivateLast) ||
             !TextKey(code, shifted, state, key)) {
    return false;
  }
  key.bKeyDown = p.Get(1, 1) != KittyRelease;
  return true;
}

}  // namespace con
