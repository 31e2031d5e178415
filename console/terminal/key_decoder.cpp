#include "console/terminal/key_decoder.h"

#include "console/terminal/builtin_keys.h"
#include "console/terminal/glyphs.h"
#include "console/terminal/key_layout.h"
#include "console/terminal/sequence_parameters.h"

namespace con {

namespace {

constexpr uint8_t ESC = 0x1B, BEL = 0x07;

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsFinal(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

bool KeyDecoder::CursorReported(int& row, int& column) const {
  if (replies_.CursorRow == 0) return false;
  row = replies_.CursorRow;
  column = replies_.CursorColumn;
  return true;
}

int64_t KeyDecoder::Deadline() const { return Pending() ? held_since_ + EscapeWaitMs : -1; }

void KeyDecoder::Emit(KeyEventRecord key, std::vector<InputRecord>& keys) {
  if (alt_prefix_) key.dwControlKeyState |= LEFT_ALT_PRESSED;
  alt_prefix_ = false;
  keys.push_back(InputRecord{KEY_EVENT, key});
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
    // The rest of an overlong sequence: its parameters and intermediates,
    // then its final byte.
    if (byte >= 0x20 && byte <= 0x3F) return;
    discarding_ = false;
    if (IsFinal(byte)) return;
  }
  if (length_ == 0) return Start(byte, keys);
  if (bytes_[0] != ESC) return AddToCharacter(byte, keys);
  // The terminal's own key strings first, whatever follows the ESC.
  if (AddToTerminalKey(byte, keys)) return;
  if (length_ >= 2 && bytes_[1] == ']') return AddToCommand(byte);
  if (length_ == 1) return AfterEscape(byte, keys);
  AddToSequence(byte, keys);
}

void KeyDecoder::Start(uint8_t byte, std::vector<InputRecord>& keys) {
  if (byte == ESC) {
    bytes_[length_++] = byte;
  } else if (byte >= 0x80) {
    utf8_needed_ = Utf8Length(byte);
    if (utf8_needed_ != 0) bytes_[length_++] = byte;  // a stray byte is dropped
  } else {
    Emit(KeyOfCharacter(byte), keys);
  }
}

// Inside a UTF-8 character: its byte in the console's code page, once
// whole; a character the code page lacks gives no key.
void KeyDecoder::AddToCharacter(uint8_t byte, std::vector<InputRecord>& keys) {
  if ((byte & 0xC0) != 0x80) {
    Reset();
    AddHeld(byte, keys);
    return;
  }
  bytes_[length_++] = byte;
  if (length_ < utf8_needed_) return;
  uint32_t code_point = bytes_[0] & (0x7F >> utf8_needed_);
  for (size_t i = 1; i < length_; ++i) code_point = (code_point << 6) | (bytes_[i] & 0x3F);
  Reset();
  int character = ByteOfCodePoint(code_point);
  if (character >= 0x80) Emit(KeyOfCharacter(static_cast<uint8_t>(character)), keys);
}

bool KeyDecoder::AddToTerminalKey(uint8_t byte, std::vector<InputRecord>& keys) {
  if (terminal_keys_ == nullptr || length_ >= MaxSequence) return false;
  bytes_[length_] = byte;
  KeyEventRecord key;
  switch (terminal_keys_->Match(std::string_view(reinterpret_cast<const char*>(bytes_), length_ + 1), key)) {
    case KeyMatch::Prefix: ++length_; return true;
    case KeyMatch::Key:
      Reset();
      Emit(key, keys);
      return true;
    case KeyMatch::Nothing: return false;
  }
  return false;
}

// An operating-system command, "ESC ] ... BEL" or "... ESC \": always a
// reply, never keys.
void KeyDecoder::AddToCommand(uint8_t byte) {
  bool string_terminator = byte == '\\' && bytes_[length_ - 1] == ESC;
  if (byte == BEL || string_terminator) {
    std::string_view body = Held().substr(2);
    if (string_terminator) body.remove_suffix(1);
    ReadOperatingSystemCommand(body, replies_);
    Reset();
  } else if (length_ == MaxSequence) {
    Reset();
  } else {
    bytes_[length_++] = byte;
  }
}

// The byte after a lone ESC: a sequence's introducer, or a key with Alt.
void KeyDecoder::AfterEscape(uint8_t byte, std::vector<InputRecord>& keys) {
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
}

// Inside "ESC [" or "ESC O": parameters and intermediates up to a final byte.
void KeyDecoder::AddToSequence(uint8_t byte, std::vector<InputRecord>& keys) {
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
  KeyEventRecord key;
  switch (MatchBuiltinString(Held(), key)) {
    case KeyMatch::Prefix: return;
    case KeyMatch::Key:
      Reset();
      Emit(key, keys);
      return;
    case KeyMatch::Nothing: break;
  }
  bool final = IsFinal(byte);
  // rxvt ends a Shift-modified key with '$' ("CSI 7 $" is Shift+Home); in
  // a reply (after a private marker) '$' is an intermediate.
  if (byte == '$' && bytes_[1] == '[' && length_ > 3 && !(bytes_[2] >= 0x3C && bytes_[2] <= 0x3F)) final = true;
  if (!final) return;
  Sequence(keys);
  Reset();
}

void KeyDecoder::Sequence(std::vector<InputRecord>& keys) {
  uint8_t introducer = bytes_[1], final = bytes_[length_ - 1];
  SequenceParameters p(bytes_ + 2, length_ - 3);
  KeyEventRecord key;
  if (p.Valid && !(introducer == '[' && ReadReply(p, final, replies_)) && KeyOfSequence(introducer, p, final, key))
    return Emit(key, keys);
  alt_prefix_ = false;  // a reply, or no key: dropped
}

}  // namespace con
