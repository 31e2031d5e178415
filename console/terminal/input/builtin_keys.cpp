#include "console/terminal/input/builtin_keys.h"

#include <algorithm>

#include "console/terminal/input/key_layout.h"
#include "console/terminal/input/kitty_keys.h"

namespace con {

namespace {

// The fixed strings, sorted by their bytes.
struct FixedString {
  std::string_view Bytes;
  KeyCodes Codes;
};
constexpr FixedString FixedStrings[] = {
    {"\x1b[[A", {112, 59}}, {"\x1b[[B", {113, 60}}, {"\x1b[[C", {114, 61}},
    {"\x1b[[D", {115, 62}}, {"\x1b[[E", {116, 63}},
};

// The editing keys of "CSI n ~" (and rxvt's "CSI n ^", "$", "@"), and the
// function keys' numbers, with gaps where the old terminals had keys.
struct NumberedKey {
  int Number;
  KeyCodes Codes;
  bool Enhanced;
};
constexpr NumberedKey NumberedKeys[] = {
    {1, Home, true},        {2, Insert, true},      {3, Delete, true},      {4, End, true},
    {5, PageUp, true},      {6, PageDown, true},    {7, Home, true},        {8, End, true},
    {11, {112, 59}, false}, {12, {113, 60}, false}, {13, {114, 61}, false}, {14, {115, 62}, false},
    {15, {116, 63}, false}, {17, {117, 64}, false}, {18, {118, 65}, false}, {19, {119, 66}, false},
    {20, {120, 67}, false}, {21, {121, 68}, false}, {23, {122, 87}, false}, {24, {123, 88}, false},
};

// The arrows in the order of the finals 'A'..'D' and rxvt's 'a'..'d'.
constexpr KeyCodes Arrows[] = {Up, Down, Right, Left};

// A final byte's key shared by the CSI and SS3 forms: the arrows, Home and
// End (enhanced), and F1..F4 from 'P'..'S'.
bool KeyOfFinal(uint8_t final, uint32_t state, KeyEventRecord& key) {
  if (final >= 'A' && final <= 'D') return key = KeyWithoutCharacter(Arrows[final - 'A'], state | ENHANCED_KEY), true;
  if (final == 'H') return key = KeyWithoutCharacter(Home, state | ENHANCED_KEY), true;
  if (final == 'F') return key = KeyWithoutCharacter(End, state | ENHANCED_KEY), true;
  if (final >= 'P' && final <= 'S') return key = KeyWithoutCharacter(FunctionKey(final - 'P' + 1), state), true;
  return false;
}

// A handler reads one kind of sequence; `state` holds the modifiers the
// sequence carries in its usual place.
using Handler = bool (*)(const SequenceParameters& p, uint8_t final, uint32_t state, KeyEventRecord& key);

struct Row {
  uint8_t First, Last;  // the final bytes the handler reads
  Handler Read;
};

bool Lookup(const Row* rows, size_t count, const SequenceParameters& p, uint8_t final, uint32_t state,
            KeyEventRecord& key) {
  for (size_t i = 0; i < count; ++i)
    if (final >= rows[i].First && final <= rows[i].Last) return rows[i].Read(p, final, state, key);
  return false;
}

// CSI handlers.
bool CursorOrFunctionKey(const SequenceParameters&, uint8_t final, uint32_t state, KeyEventRecord& key) {
  return KeyOfFinal(final, state, key);
}
bool KeypadFive(const SequenceParameters&, uint8_t, uint32_t state, KeyEventRecord& key) {
  key = KeypadBegin(state);
  return true;
}
bool BackTab(const SequenceParameters&, uint8_t, uint32_t state, KeyEventRecord& key) {
  key = KeyOfCharacter(9, SHIFT_PRESSED | state);
  return true;
}
// rxvt: Shift with the arrows, "CSI a".."CSI d".
bool RxvtShiftArrow(const SequenceParameters& p, uint8_t final, uint32_t, KeyEventRecord& key) {
  if (p.Count != 0) return false;
  key = KeyWithoutCharacter(Arrows[final - 'a'], ENHANCED_KEY | SHIFT_PRESSED);
  return true;
}
// "CSI n ~", and rxvt's "CSI n ^" (Ctrl), "CSI n $" (Shift), "CSI n @"
// (Ctrl+Shift).
bool NumberedKeyOf(const SequenceParameters& p, uint8_t final, uint32_t state, KeyEventRecord& key) {
  if (final == '^') state |= LEFT_CTRL_PRESSED;
  if (final == '$') state |= SHIFT_PRESSED;
  if (final == '@') state |= LEFT_CTRL_PRESSED | SHIFT_PRESSED;
  int number = p.Get(0);
  if (number == KittyKeypadBegin) return key = KeypadBegin(state), true;
  auto at = std::find_if(std::begin(NumberedKeys), std::end(NumberedKeys),
                         [number](const NumberedKey& k) { return k.Number == number; });
  if (at == std::end(NumberedKeys)) return false;
  key = KeyWithoutCharacter(at->Codes, state | (at->Enhanced ? ENHANCED_KEY : 0));
  return true;
}
bool KittyKeyEvent(const SequenceParameters& p, uint8_t, uint32_t, KeyEventRecord& key) { return KittyKey(p, key); }

constexpr Row CsiRows[] = {
    {'A', 'D', CursorOrFunctionKey},
    {'H', 'H', CursorOrFunctionKey},
    {'F', 'F', CursorOrFunctionKey},
    {'P', 'S', CursorOrFunctionKey},
    {'E', 'E', KeypadFive},
    {'G', 'G', KeypadFive},
    {'Z', 'Z', BackTab},
    {'a', 'd', RxvtShiftArrow},
    {'~', '~', NumberedKeyOf},
    {'^', '^', NumberedKeyOf},
    {'$', '$', NumberedKeyOf},
    {'@', '@', NumberedKeyOf},
    {'u', 'u', KittyKeyEvent},
};

// SS3 handlers: the application-mode keypad and cursor keys.
bool KeypadDigitKey(const SequenceParameters&, uint8_t final, uint32_t state, KeyEventRecord& key) {
  key = KeypadDigit(final - 'p', state | NUMLOCK_ON);
  return true;
}
// rxvt: Ctrl with the arrows, "ESC O a".."ESC O d".
bool RxvtCtrlArrow(const SequenceParameters&, uint8_t final, uint32_t, KeyEventRecord& key) {
  key = KeyWithoutCharacter(Arrows[final - 'a'], ENHANCED_KEY | LEFT_CTRL_PRESSED);
  return true;
}
bool KeypadOperatorKey(const SequenceParameters&, uint8_t final, uint32_t state, KeyEventRecord& key) {
  static constexpr struct {
    uint8_t Final;
    char Operator;
  } Operators[] = {{'M', '\r'}, {'j', '*'}, {'k', '+'}, {'l', '.'}, {'n', '.'}, {'m', '-'}, {'o', '/'}, {'X', '='}};
  for (const auto& op : Operators)
    if (op.Final == final) return key = KeypadOperator(op.Operator, state), true;
  return false;
}

constexpr Row Ss3Rows[] = {
    {'A', 'D', CursorOrFunctionKey}, {'H', 'H', CursorOrFunctionKey}, {'F', 'F', CursorOrFunctionKey},
    {'P', 'S', CursorOrFunctionKey}, {'p', 'y', KeypadDigitKey},      {'a', 'd', RxvtCtrlArrow},
    {'j', 'o', KeypadOperatorKey},   {'M', 'M', KeypadOperatorKey},   {'X', 'X', KeypadOperatorKey},
    {'E', 'E', KeypadFive},          {'u', 'u', KeypadFive},
};

}  // namespace

KeyMatch MatchBuiltinString(std::string_view bytes, KeyEventRecord& key) {
  for (const FixedString& fixed : FixedStrings) {
    if (fixed.Bytes.substr(0, bytes.size()) != bytes) continue;
    if (fixed.Bytes.size() > bytes.size()) return KeyMatch::Prefix;
    key = KeyWithoutCharacter(fixed.Codes, 0);
    return KeyMatch::Key;
  }
  return KeyMatch::Nothing;
}

bool KeyOfSequence(uint8_t introducer, const SequenceParameters& p, uint8_t final, KeyEventRecord& key) {
  if (introducer == 'O') {
    // Old forms carry the modifier inside: "ESC O 2 P", "ESC O 1 ; 2 P".
    uint32_t state = ModifierState(p.Count >= 2 ? p.Get(1) : p.Get(0));
    return Lookup(Ss3Rows, std::size(Ss3Rows), p, final, state, key);
  }
  if (!Lookup(CsiRows, std::size(CsiRows), p, final, ModifierState(p.Get(1)), key)) return false;
  key.bKeyDown = p.Get(1, 1) != KittyRelease;  // the kitty protocol's event type
  return true;
}

}  // namespace con
