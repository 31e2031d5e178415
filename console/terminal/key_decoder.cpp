#include "console/terminal/key_decoder.h"

#include <cctype>
#include <string_view>

#include "console/terminal/glyphs.h"
#include "console/terminal/key_layout.h"

namespace con {

namespace {

constexpr uint8_t ESC = 0x1B;

InputRecord Record(KeyEventRecord key) { return InputRecord{KEY_EVENT, key}; }

// The modifier number of xterm and the kitty protocol: 1 + (Shift 1, Alt 2,
// Ctrl 4, Super 8, Hyper 16, Meta 32, Caps Lock 64, Num Lock 128).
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

// The key of a final byte shared by the CSI and SS3 forms; false if none.
bool KeyOfFinal(uint8_t final, KeyCodes& codes, bool& enhanced) {
  enhanced = true;
  switch (final) {
    case 'A': codes = Up; return true;
    case 'B': codes = Down; return true;
    case 'C': codes = Right; return true;
    case 'D': codes = Left; return true;
    case 'H': codes = Home; return true;
    case 'F': codes = End; return true;
  }
  enhanced = false;
  if (final >= 'P' && final <= 'S') {
    codes = FunctionKey(final - 'P' + 1);
    return true;
  }
  return false;
}

// The key of "CSI n ~" (and rxvt's "CSI n ^", "$", "@"); false if none.
bool KeyOfNumber(int n, KeyCodes& codes, bool& enhanced) {
  enhanced = true;
  switch (n) {
    case 1:
    case 7: codes = Home; return true;
    case 2: codes = Insert; return true;
    case 3: codes = Delete; return true;
    case 4:
    case 8: codes = End; return true;
    case 5: codes = PageUp; return true;
    case 6: codes = PageDown; return true;
  }
  enhanced = false;
  static constexpr struct {
    int Code, Key;
  } FunctionCodes[] = {{11, 1}, {12, 2}, {13, 3}, {14, 4},  {15, 5},  {17, 6},
                       {18, 7}, {19, 8}, {20, 9}, {21, 10}, {23, 11}, {24, 12}};
  for (auto f : FunctionCodes)
    if (f.Code == n) {
      codes = FunctionKey(f.Key);
      return true;
    }
  return false;
}

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// What Shift makes of a key on a US keyboard.
uint8_t Shifted(uint8_t c) {
  static constexpr std::string_view Plain = "`1234567890-=[]\\;',./", Shift = "~!@#$%^&*()_+{}|:\"<>?";
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  size_t at = Plain.find(static_cast<char>(c));
  return at == std::string_view::npos ? c : static_cast<uint8_t>(Shift[at]);
}

}  // namespace

// Parameters of a CSI or SS3 sequence: fields split by ';', each of up to
// three values split by ':'; -1 where a value is left out.
struct KeyDecoder::Parameters {
  int Field[4][3];
  int Count = 0;
  uint8_t Marker = 0;        // '?', '<', '=' or '>' before the numbers
  uint8_t Intermediate = 0;  // 0x20..0x2F after them
  bool Valid = true;

  int Get(int field, int value = 0, int absent = 1) const {
    if (field >= Count || Field[field][value] < 0) return absent;
    return Field[field][value];
  }

  Parameters(const uint8_t* bytes, size_t length) {
    for (auto& field : Field) field[0] = field[1] = field[2] = -1;
    size_t at = 0;
    if (at < length && bytes[at] >= 0x3C && bytes[at] <= 0x3F) Marker = bytes[at++];
    int value = 0;
    for (; at < length && Valid; ++at) {
      uint8_t b = bytes[at];
      if (Count == 0 && b >= 0x30 && b <= 0x3B) Count = 1;
      if (b >= '0' && b <= '9') {
        if (Count > 4) continue;
        int& v = Field[Count - 1][value];
        v = (v < 0 ? 0 : v) * 10 + (b - '0');
        if (v > 999999) Valid = false;
      } else if (b == ';') {
        ++Count;
        value = 0;
      } else if (b == ':') {
        if (++value > 2) Valid = false;
      } else if (b >= 0x20 && b <= 0x2F) {
        Intermediate = b;
      } else {
        Valid = false;
      }
    }
    if (Count > 4) Count = 4;
  }
};

bool KeyDecoder::CursorReported(int& row, int& column) const {
  if (cursor_row_ == 0) return false;
  row = cursor_row_;
  column = cursor_column_;
  return true;
}

int64_t KeyDecoder::Deadline() const { return Pending() ? held_since_ + EscapeWaitMs : -1; }

void KeyDecoder::Emit(KeyEventRecord key, std::vector<InputRecord>& keys) {
  if (alt_prefix_) key.dwControlKeyState |= LEFT_ALT_PRESSED;
  alt_prefix_ = false;
  keys.push_back(Record(key));
}

void KeyDecoder::Add(uint8_t byte, int64_t now_ms, std::vector<InputRecord>& keys) {
  // A pause ends an overlong sequence being dropped.
  if (discarding_ && now_ms - last_byte_ >= EscapeWaitMs) discarding_ = false;
  last_byte_ = now_ms;
  if (length_ == 0) held_since_ = now_ms;
  AddHeld(byte, keys);
}

void KeyDecoder::Advance(int64_t now_ms, std::vector<InputRecord>& keys) {
  if (discarding_ && now_ms - last_byte_ >= EscapeWaitMs) discarding_ = false;
  if (Pending() && now_ms - held_since_ >= EscapeWaitMs) Timeout(keys);
}

void KeyDecoder::Timeout(std::vector<InputRecord>& keys) {
  if (length_ == 1 && bytes_[0] == ESC)
    Emit(KeyOfCharacter(ESC), keys);
  else if (length_ == 2 && bytes_[0] == ESC)
    Emit(KeyOfCharacter(bytes_[1], LEFT_ALT_PRESSED), keys);
  Reset();
  alt_prefix_ = false;
  discarding_ = false;
}

void KeyDecoder::AddHeld(uint8_t byte, std::vector<InputRecord>& keys) {
  if (discarding_) {
    if (byte >= 0x20 && byte <= 0x3F) return;
    discarding_ = false;
    if (byte >= 0x40 && byte <= 0x7E) return;
  }
  if (length_ == 0) {
    if (byte == ESC) {
      bytes_[length_++] = byte;
    } else if (byte >= 0x80) {
      utf8_needed_ = Utf8Length(byte);
      if (utf8_needed_ != 0) bytes_[length_++] = byte;  // a stray byte is dropped
    } else {
      Emit(KeyOfCharacter(byte), keys);
    }
    return;
  }
  if (bytes_[0] != ESC) {  // inside a UTF-8 character
    if ((byte & 0xC0) != 0x80) {
      Reset();
      AddHeld(byte, keys);
      return;
    }
    bytes_[length_++] = byte;
    if (length_ < utf8_needed_) return;
    uint32_t cp = bytes_[0] & (0x7F >> utf8_needed_);
    for (size_t i = 1; i < length_; ++i) cp = (cp << 6) | (bytes_[i] & 0x3F);
    Reset();
    int character = ByteOfCodePoint(cp);
    if (character >= 0x80) Emit(KeyOfCharacter(static_cast<uint8_t>(character)), keys);
    return;
  }
  // The terminal's own key strings first, whatever follows the ESC.
  if (terminal_keys_ != nullptr && length_ < MaxSequence) {
    bytes_[length_] = byte;
    std::string_view candidate(reinterpret_cast<const char*>(bytes_), length_ + 1);
    if (terminal_keys_->Continues(candidate)) {
      ++length_;
      return;
    }
    if (const KeyEventRecord* key = terminal_keys_->Find(candidate)) {
      Reset();
      Emit(*key, keys);
      return;
    }
  }
  // A reply in an operating-system command: ESC ] ... BEL or ESC \.
  if (length_ >= 2 && bytes_[1] == ']') {
    if (byte == 0x07 || (byte == '\\' && bytes_[length_ - 1] == ESC)) {
      OperatingSystemCommand();
      Reset();
    } else if (length_ == MaxSequence) {
      Reset();
    } else {
      bytes_[length_++] = byte;
    }
    return;
  }
  if (length_ == 1) {
    if (byte == '[' || byte == 'O' || byte == ']') {
      bytes_[length_++] = byte;
    } else if (byte == ESC) {
      // ESC ESC: Alt with what follows (Alt+Escape, or an Alt+arrow).
      if (alt_prefix_) Emit(KeyOfCharacter(ESC), keys);
      alt_prefix_ = true;
    } else if (byte < 0x80) {
      Reset();
      Emit(KeyOfCharacter(byte, LEFT_ALT_PRESSED), keys);
    } else {
      Reset();
      Emit(KeyOfCharacter(ESC), keys);
      AddHeld(byte, keys);
    }
    return;
  }
  if (byte < 0x20 || byte > 0x7E) {  // not a sequence after all: drop it, keep the byte
    Reset();
    alt_prefix_ = false;
    AddHeld(byte, keys);
    return;
  }
  if (length_ == MaxSequence) {  // too long to be a key: drop it up to its end
    Reset();
    alt_prefix_ = false;
    discarding_ = byte < 0x40;
    return;
  }
  bytes_[length_++] = byte;
  std::string_view held(reinterpret_cast<const char*>(bytes_), length_);
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (held == "\x1b[[") return;
  if (length_ == 4 && held.substr(0, 3) == "\x1b[[") {
    Reset();
    if (byte >= 'A' && byte <= 'E') Emit(KeyWithoutCharacter(FunctionKey(byte - 'A' + 1), 0), keys);
    return;
  }
  bool final = byte >= 0x40 && byte <= 0x7E;
  // rxvt ends a Shift-modified key with '$' ("CSI 7 $" is Shift+Home); in
  // a reply (after a private marker) '$' is an intermediate.
  if (byte == '$' && bytes_[1] == '[' && length_ > 3 && !(bytes_[2] >= 0x3C && bytes_[2] <= 0x3F)) final = true;
  if (!final) return;
  Sequence(keys);
  Reset();
}

// "OSC 11 ; rgb:R/G/B": the background, each part one to four hex digits.
void KeyDecoder::OperatingSystemCommand() {
  std::string_view text(reinterpret_cast<const char*>(bytes_) + 2, length_ - 2);
  if (!text.empty() && text.back() == ESC) text.remove_suffix(1);
  if (text.substr(0, 7) != "11;rgb:") return;
  text.remove_prefix(7);
  double parts[3];
  for (double& part : parts) {
    size_t end = text.find('/');
    std::string_view digits = text.substr(0, end);
    if (digits.empty() || digits.size() > 4) return;
    unsigned value = 0;
    for (char c : digits) {
      int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
      if (digit < 0 || digit > 15) return;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    part = value / static_cast<double>((1u << (4 * digits.size())) - 1);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  background_lightness_ = 0.2126 * parts[0] + 0.7152 * parts[1] + 0.0722 * parts[2];
}

void KeyDecoder::Sequence(std::vector<InputRecord>& keys) {
  uint8_t final = bytes_[length_ - 1];
  Parameters p(bytes_ + 2, length_ - 3);
  if (!p.Valid) {
    alt_prefix_ = false;
    return;
  }
  if (bytes_[1] == 'O')
    Ss3(p, final, keys);
  else
    Csi(p, final, keys);
}

void KeyDecoder::Ss3(const Parameters& p, uint8_t final, std::vector<InputRecord>& keys) {
  // Old forms carry the modifier inside: "ESC O 2 P", "ESC O 1 ; 2 P".
  uint32_t state = ModifierState(p.Count >= 2 ? p.Get(1) : p.Get(0));
  KeyCodes codes;
  bool enhanced;
  if (KeyOfFinal(final, codes, enhanced))
    return Emit(KeyWithoutCharacter(codes, state | (enhanced ? ENHANCED_KEY : 0)), keys);
  if (final >= 'p' && final <= 'y') return Emit(KeypadDigit(final - 'p', state | NUMLOCK_ON), keys);
  if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl with the arrows
    static constexpr KeyCodes Arrows[] = {Up, Down, Right, Left};
    return Emit(KeyWithoutCharacter(Arrows[final - 'a'], ENHANCED_KEY | LEFT_CTRL_PRESSED), keys);
  }
  switch (final) {
    case 'M': return Emit(KeypadOperator('\r', state), keys);
    case 'j': return Emit(KeypadOperator('*', state), keys);
    case 'k': return Emit(KeypadOperator('+', state), keys);
    case 'l':
    case 'n': return Emit(KeypadOperator('.', state), keys);
    case 'm': return Emit(KeypadOperator('-', state), keys);
    case 'o': return Emit(KeypadOperator('/', state), keys);
    case 'X': return Emit(KeypadOperator('=', state), keys);
    case 'E':
    case 'u': return Emit(KeypadBegin(state), keys);
  }
  alt_prefix_ = false;  // unknown: dropped
}

void KeyDecoder::Csi(const Parameters& p, uint8_t final, std::vector<InputRecord>& keys) {
  if (p.Marker != 0) {  // replies
    if (p.Marker == '?' && p.Intermediate == '$' && final == 'y' && p.Get(0, 0, 0) == 2026)
      sync_update_state_ = p.Get(1, 0, 0);
    if (p.Marker == '?' && final == 'u') keyboard_flags_ = p.Get(0, 0, 0);
    if (p.Marker == '?' && final == 'c') device_attributes_ = true;
    alt_prefix_ = false;
    return;
  }
  if (final == 'u') return KittyKey(p, keys);
  int modifier = p.Get(1);
  uint32_t state = ModifierState(modifier);
  bool release = p.Get(1, 1) == 3;  // the kitty protocol's event type
  auto emit = [&](KeyEventRecord key) {
    key.bKeyDown = !release;
    Emit(key, keys);
  };
  if (final == 'R') {
    // "CSI 1 ; m R" is F3 with modifiers; any other is where the cursor is.
    if (p.Count >= 2 && p.Get(0) == 1 && modifier >= 2) return emit(KeyWithoutCharacter(FunctionKey(3), state));
    cursor_row_ = p.Get(0, 0, 0);
    cursor_column_ = p.Get(1, 0, 0);
    alt_prefix_ = false;
    return;
  }
  KeyCodes codes;
  bool enhanced = false;
  if (final == 'Z') return emit(KeyOfCharacter(9, SHIFT_PRESSED | state));
  if (final == 'E' || final == 'G') return emit(KeypadBegin(state));
  if (final >= 'a' && final <= 'd' && p.Count == 0) {  // rxvt: Shift with the arrows
    static constexpr KeyCodes Arrows[] = {Up, Down, Right, Left};
    return emit(KeyWithoutCharacter(Arrows[final - 'a'], ENHANCED_KEY | SHIFT_PRESSED));
  }
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    if (final == '^') state |= LEFT_CTRL_PRESSED;
    if (final == '$') state |= SHIFT_PRESSED;
    if (final == '@') state |= LEFT_CTRL_PRESSED | SHIFT_PRESSED;
    if (p.Get(0) == 57427) return emit(KeypadBegin(state));  // the kitty protocol's keypad 5
    if (!KeyOfNumber(p.Get(0), codes, enhanced)) {
      alt_prefix_ = false;
      return;
    }
    return emit(KeyWithoutCharacter(codes, state | (enhanced ? ENHANCED_KEY : 0)));
  }
  if (!KeyOfFinal(final, codes, enhanced)) {
    alt_prefix_ = false;
    return;
  }
  emit(KeyWithoutCharacter(codes, state | (enhanced ? ENHANCED_KEY : 0)));
}

// The kitty keyboard protocol: CSI code[:shifted[:base]] ; modifiers[:event] u.
void KeyDecoder::KittyKey(const Parameters& p, std::vector<InputRecord>& keys) {
  int code = p.Get(0, 0, 0), shifted = p.Get(0, 1, -1);
  uint32_t state = ModifierState(p.Get(1));
  bool ctrl = state & LEFT_CTRL_PRESSED, shift = state & SHIFT_PRESSED;
  KeyEventRecord key;
  bool known = true;
  auto alone = [&](KeyCodes codes, bool enhanced) {
    key = KeyWithoutCharacter(codes, state | (enhanced ? ENHANCED_KEY : 0));
  };
  switch (code) {
    case 27: key = KeyOfCharacter(27, state); break;
    case 13: key = KeyOfCharacter(13, state); break;
    case 127: key = KeyOfCharacter(8, state); break;
    case 9:
      key = KeyOfCharacter(9, state);
      if (ctrl) key.uChar = 0;  // the console gives Ctrl+Tab no character
      break;
    case 57358: alone(CapsLock, false); break;
    case 57359: alone(ScrollLock, false); break;
    case 57360: alone(NumLock, false); break;
    case 57361: alone(KeyCodes{44, 55}, true); break;   // Print Screen
    case 57362: alone(KeyCodes{19, 69}, false); break;  // Pause
    case 57363: alone(KeyCodes{93, 93}, true); break;   // Menu
    case 57409: key = KeypadOperator('.', state); break;
    case 57410: key = KeypadOperator('/', state); break;
    case 57411: key = KeypadOperator('*', state); break;
    case 57412: key = KeypadOperator('-', state); break;
    case 57413: key = KeypadOperator('+', state); break;
    case 57414: key = KeypadOperator('\r', state); break;
    case 57415: key = KeypadOperator('=', state); break;
    case 57416: key = KeypadOperator('.', state); break;
    case 57427: key = KeypadBegin(state); break;
    case 57441: alone(LeftShift, false); break;
    case 57447: alone(RightShift, false); break;
    case 57442: alone(Ctrl, false); break;
    case 57448: alone(Ctrl, true); break;
    case 57443: alone(Alt, false); break;
    case 57449: alone(Alt, true); break;
    default: known = false;
  }
  if (!known && code >= 57399 && code <= 57408) {
    key = KeypadDigit(code - 57399, state), known = true;
  } else if (!known && code >= 57417 && code <= 57426) {
    static constexpr int Navigation[] = {4, 6, 8, 2, 9, 3, 7, 1, 0, -1};  // Left .. Delete
    key = KeyWithoutCharacter(KeypadNavigation(Navigation[code - 57417]), state), known = true;
  } else if (!known && code >= 32 && code < 0x110000 && !(code >= 57344 && code <= 63743)) {
    // A text key: its character as the keyboard makes it.
    int character = code;
    if (shift) character = shifted >= 0 ? shifted : (code < 128 ? Shifted(static_cast<uint8_t>(code)) : code);
    if ((state & CAPSLOCK_ON) && character < 128 && std::isalpha(character))
      character = shift ? std::tolower(character) : std::toupper(character);
    int byte = character < 128 ? character : ByteOfCodePoint(static_cast<uint32_t>(character));
    if (byte < 0) {
      alt_prefix_ = false;
      return;
    }
    if (ctrl && std::isalpha(byte)) byte = std::toupper(byte) & 0x1F;
    key = KeyOfCharacter(static_cast<uint8_t>(byte), state);
    known = true;
  }
  if (!known) {
    alt_prefix_ = false;
    return;
  }
  key.bKeyDown = p.Get(1, 1) != 3;
  Emit(key, keys);
}

}  // namespace con
