#include "console/terminal/input/key_decoder.h"

#include <algorithm>

#include "console/code_page.h"
#include "console/terminal/input/builtin_keys.h"
#include "console/terminal/input/key_layout.h"
#include "console/terminal/input/sequence_parameters.h"

namespace con {

namespace {

constexpr uint8_t ESC = 0x1B, BEL = 0x07, CAN = 0x18, SUB = 0x1A;

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsFinal(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// The byte after ESC that opens a control string: OSC, DCS, APC, PM, SOS.
bool OpensString(uint8_t byte) { return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X'; }

bool StartsWith(std::string_view bytes, std::string_view start) { return bytes.substr(0, start.size()) == start; }

// Bytes no key begins with: a private CSI ("ESC [ ?") or an OSC with a body.
bool OnlyAReply(std::string_view bytes) {
  return StartsWith(bytes, "\x1b[?") || (bytes.size() >= 3 && StartsWith(bytes, "\x1b]"));
}

// Whether held bytes can still become one of the replies the start-up
// questions are owed, by its shape: a private CSI of numbers (a mode
// report "CSI ? 2026 ; 2 $ y", device attributes "CSI ? 62 ; 22 c", the
// keyboard flags "CSI ? 0 u"), or a cursor position "CSI row ; column R";
// an OSC (the background colour) is a control string and waits as one.
// With `attributes_only`, only the device attributes are owed: a private
// CSI of numbers. No number of a reply is longer than MaxReplyDigits.
bool CouldBecomeReply(std::string_view held, bool attributes_only) {
  if (held.size() <= 2) return true;  // ESC, or ESC and its introducer
  if (held[1] != '[') return false;
  std::string_view body = held.substr(2);
  bool is_private = body.front() == '?';
  if (is_private) body.remove_prefix(1);
  if (attributes_only && !is_private) return false;
  int separators = 0;
  size_t digits = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == ';') {
      ++separators;
      digits = 0;
    } else if (c == '$') {
      if (attributes_only || !is_private || i + 1 != body.size()) return false;  // "$" only just before the final "y"
    } else if (c < '0' || c > '9' || ++digits > KeyDecoder::MaxReplyDigits) {
      return false;
    }
  }
  return is_private || separators <= 1;
}

}  // namespace

bool KeyDecoder::CursorReported(int& row, int& column) const {
  if (replies_.CursorRow == 0) return false;
  row = replies_.CursorRow;
  column = replies_.CursorColumn;
  return true;
}

int64_t KeyDecoder::Deadline() const {
  if (!Pending()) return -1;
  if (InString()) return last_byte_ + StringPauseMs;
  int64_t due = held_since_ + EscapeWaitMs;
  // A reply in pieces: each piece may come up to ReplyPauseMs after the
  // last, as long as what is held can still become one.
  if (ExpectingAt(last_byte_) && !typed_before_questions_ &&
      (length_ <= 1 || CouldBecomeReply(Held(), attributes_only_))) {
    int64_t lone_pause = attributes_only_ ? LoneEscapeAnswerPauseMs : LoneEscapeReplyPauseMs;
    int64_t pause = length_ == 1 ? lone_pause : ReplyPauseMs;
    due = std::max(due, std::min(last_byte_ + pause, replies_due_until_));
  }
  return due;
}

void KeyDecoder::ExpectReplies(int64_t now_ms, int64_t window_ms) {
  answers_before_ = replies_.DeviceAttributes;
  attributes_only_ = false;
  typed_before_questions_ = Pending();
  replies_due_until_ = now_ms + window_ms;
}

void KeyDecoder::ExpectDeviceAttributes(int64_t now_ms, int64_t window_ms) {
  ExpectReplies(now_ms, window_ms);
  attributes_only_ = true;
}

void KeyDecoder::Emit(KeyEventRecord key, std::vector<InputRecord>& keys) {
  if (alt_prefix_) key.dwControlKeyState |= LEFT_ALT_PRESSED;
  alt_prefix_ = false;
  keys.push_back(InputRecord{KEY_EVENT, key});
}

void KeyDecoder::Add(uint8_t byte, int64_t now_ms, std::vector<InputRecord>& keys) {
  // A pause ends an overlong sequence being dropped.
  if (reading_ == Reading::OverlongRest && now_ms - last_byte_ >= EscapeWaitMs) reading_ = Reading::Keys;
  // A lone ESC held past its own wait, because a reply was due and may
  // have been cut after its first byte, followed by anything no reply
  // goes on with (a sequence's '[' or a control string's opener): it was
  // the Escape key, and this byte a key of its own.
  if (length_ == 1 && bytes_[0] == ESC && reading_ == Reading::Keys && byte != '[' && !OpensString(byte) &&
      now_ms - held_since_ >= EscapeWaitMs)
    Timeout(keys);
  last_byte_ = now_ms;
  typed_before_questions_ = false;
  if (length_ == 0) held_since_ = now_ms;
  AddHeld(byte, keys);
}

void KeyDecoder::Advance(int64_t now_ms, std::vector<InputRecord>& keys) {
  if (reading_ == Reading::OverlongRest && now_ms - last_byte_ >= EscapeWaitMs) reading_ = Reading::Keys;
  if (Pending() && now_ms >= Deadline()) Timeout(keys);
}

void KeyDecoder::Timeout(std::vector<InputRecord>& keys) {
  // An unterminated string is given up, its body unread.
  if (!InString()) {
    if (shadowed_)
      Emit(shadowed_key_, keys);
    else if (length_ == 1 && bytes_[0] == ESC)
      Emit(KeyOfCharacter(ESC), keys);
    else if (length_ == 2 && bytes_[0] == ESC)
      Emit(KeyOfCharacter(bytes_[1], LEFT_ALT_PRESSED), keys);
  }
  Reset();
  alt_prefix_ = false;
}

void KeyDecoder::AddHeld(uint8_t byte, std::vector<InputRecord>& keys) {
  if (reading_ == Reading::OverlongRest) {
    // The rest of an overlong sequence: its parameters and intermediates,
    // then its final byte.
    if (byte >= 0x20 && byte <= 0x3F) return;
    reading_ = Reading::Keys;
    if (IsFinal(byte)) return;
  }
  if (length_ == 0) return Start(byte, keys);
  if (bytes_[0] != ESC) return AddToCharacter(byte, keys);
  if (InString()) return AddToString(byte, keys);
  // The terminal's own key strings first, whatever follows the ESC.
  if (AddToTerminalKey(byte, keys)) return;
  if (length_ == 1) return AfterEscape(byte, keys);
  if (OpensString(bytes_[1])) {
    reading_ = Reading::String;
    return AddToString(byte, keys);
  }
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

// Whether held bytes that the terminal's description names a key ("ESC ["
// or "ESC ]") go on into a reply with `bytes` (one byte more): a private
// CSI and an OSC always do; a CSI with a number does while replies are due
// (a cursor position report).
bool KeyDecoder::ContinuesIntoReply(std::string_view bytes) const {
  if (OnlyAReply(bytes)) return true;
  uint8_t next = static_cast<uint8_t>(bytes.back());
  return bytes[1] == '[' && next >= '0' && next <= '9' && ExpectingAt(last_byte_) && !attributes_only_;
}

bool KeyDecoder::AddToTerminalKey(uint8_t byte, std::vector<InputRecord>& keys) {
  if (terminal_keys_ == nullptr || length_ >= MaxSequence) return false;
  bytes_[length_] = byte;
  std::string_view candidate(reinterpret_cast<const char*>(bytes_), length_ + 1);
  if (shadowed_) {
    shadowed_ = false;
    if (ContinuesIntoReply(candidate)) return false;  // the reply's byte: read on as a sequence
    // It was the key; this byte begins something new.
    KeyEventRecord key = shadowed_key_;
    Reset();
    Emit(key, keys);
    AddHeld(byte, keys);
    return true;
  }
  if (OnlyAReply(candidate)) return false;
  KeyEventRecord key;
  switch (terminal_keys_->Match(candidate, key)) {
    case KeyMatch::Prefix: ++length_; return true;
    case KeyMatch::Key:
      if (candidate == "\x1b[" || candidate == "\x1b]") {  // a reply may follow: the key once nothing does
        ++length_;
        shadowed_ = true;
        shadowed_key_ = key;
        return true;
      }
      Reset();
      Emit(key, keys);
      return true;
    case KeyMatch::Nothing: return false;
  }
  return false;
}

// Inside a control string: to its terminator, keeping its start in bytes_.
void KeyDecoder::AddToString(uint8_t byte, std::vector<InputRecord>& keys) {
  if (reading_ == Reading::StringAfterEscape) {
    reading_ = Reading::String;
    if (byte == '\\') return EndString(keys);
    // ESC and anything else: the string ends unread, and a sequence begins.
    Reset();
    EscapeBeforeNoKey(keys);
    AddHeld(ESC, keys);
    AddHeld(byte, keys);
    return;
  }
  if (byte == ESC) {
    reading_ = Reading::StringAfterEscape;
  } else if (byte == BEL && bytes_[1] == ']') {
    EndString(keys);
  } else if (byte == CAN || byte == SUB) {
    Reset();  // abandoned
    EscapeBeforeNoKey(keys);
  } else if (length_ < MaxSequence) {
    bytes_[length_++] = byte;
  } else {
    string_cut_ = true;
  }
}

// A whole string: an operating-system command is a reply, read when it
// was kept whole; the others are dropped.
void KeyDecoder::EndString(std::vector<InputRecord>& keys) {
  if (bytes_[1] == ']' && !string_cut_) ReadOperatingSystemCommand(Held().substr(2), replies_);
  Reset();
  EscapeBeforeNoKey(keys);
}

// A terminal's reply or control string never comes with Alt: an ESC held
// before it was the Escape key, typed as the terminal answered.
void KeyDecoder::EscapeBeforeNoKey(std::vector<InputRecord>& keys) {
  if (!alt_prefix_) return;
  alt_prefix_ = false;
  Emit(KeyOfCharacter(ESC), keys);
}

// The byte after a lone ESC: a sequence's introducer, or a key with Alt.
void KeyDecoder::AfterEscape(uint8_t byte, std::vector<InputRecord>& keys) {
  if (byte == '[' || byte == 'O' || OpensString(byte)) {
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
    if (byte < 0x40) reading_ = Reading::OverlongRest;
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
  if (p.Valid && introducer == '[' && ReadReply(p, final, replies_)) return EscapeBeforeNoKey(keys);
  if (p.Valid && KeyOfSequence(introducer, p, final, key)) return Emit(key, keys);
  alt_prefix_ = false;  // no key: dropped
}

}  // namespace con
