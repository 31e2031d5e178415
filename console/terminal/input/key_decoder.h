// Turns the bytes a terminal sends for keys into key-event records.
//
// A pure object: it is fed bytes with the moment each arrived, and told
// what time it is; it never reads a clock or a descriptor. This is the
// framing and the timing: what is a complete sequence, and when a lone ESC
// is Escape. A lone ESC is told from the start of a sequence by time: held
// bytes are complete once EscapeWaitMs have passed since the first of them
// arrived with nothing after it. A sequence split across reads decodes
// once its last byte arrives; an unknown or overlong one is dropped to its
// end (or to a pause), never leaked as keys.
//
// Control strings (OSC "ESC ]", DCS "ESC P", APC "ESC _", PM "ESC ^", SOS
// "ESC X") run to their terminator (ST "ESC \", or BEL for OSC), are
// abandoned at CAN or SUB, or given up after a pause of StringPauseMs,
// however long they are: their bodies never become keys, and only a prefix
// is kept. While the terminal owes replies to queries (ExpectReplies), a
// sequence that arrives in pieces, with pauses of up to ReplyPauseMs, is
// still one sequence; a sequence that can only be a reply ("ESC [ ?",
// "ESC ] ...") is read as one even where the terminal's description has a
// key with the same first bytes. Only bytes that can still become one of
// the replies owed, by their shape, wait for the rest that long; and an
// ESC held before a reply (or any control string) was the Escape key,
// typed as the terminal answered: it is not taken for Alt.
//
// What a complete sequence means is looked up elsewhere: the terminal's own
// key strings first (terminal_keys.h), then the sequences every terminal
// sends (builtin_keys.h). The terminal's replies among the keys (cursor
// position, mode and device reports, keyboard-protocol flags, background
// colour) are read by terminal_replies.h and recorded here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key_event.h"
#include "console/terminal/input/terminal_keys.h"
#include "console/terminal/input/terminal_replies.h"

namespace con {

class KeyDecoder {
 public:
  static constexpr int64_t EscapeWaitMs = 50;
  static constexpr int64_t StringPauseMs = 1000;
  static constexpr int64_t ReplyPauseMs = 1000;
  // A lone ESC while replies are due may be an answer cut after its first
  // byte, or the Escape key: it waits this long for the rest.
  static constexpr int64_t LoneEscapeReplyPauseMs = 500;
  // During play the Escape key matters more, and an answer comes whole
  // from the terminal: pieces of it part only on the way (a packet, a slow
  // line's byte), far less than this apart.
  static constexpr int64_t LoneEscapeAnswerPauseMs = 200;
  // A number in a reply has at most this many digits (a row or column up
  // to 65535): a longer one is no reply, and waits for nothing.
  static constexpr size_t MaxReplyDigits = 5;

  // The terminal's own key strings; null for none. Not owned.
  void UseTerminalKeys(const TerminalKeys* keys) { terminal_keys_ = keys; }

  // Feeds one byte that arrived at `now_ms`; keys it completes are appended.
  void Add(uint8_t byte, int64_t now_ms, std::vector<InputRecord>& keys);
  // No byte is waiting at `now_ms`: what has been held for EscapeWaitMs is
  // complete (a lone ESC is Escape, ESC and a byte are Alt with its key).
  void Advance(int64_t now_ms, std::vector<InputRecord>& keys);
  // The input ended, or a pause is known: whatever is held is complete.
  void Timeout(std::vector<InputRecord>& keys);
  // Queries went out at `now_ms`: their replies are due until the device
  // attributes come (every terminal answers them, last), or for
  // `window_ms` at the most.
  void ExpectReplies(int64_t now_ms, int64_t window_ms);
  // A device-attributes question alone went out at `now_ms` (asked during
  // play): only its answer is due, until it comes or for `window_ms`. Only
  // bytes shaped like that answer wait for the rest, and a lone ESC waits
  // LoneEscapeAnswerPauseMs.
  void ExpectDeviceAttributes(int64_t now_ms, int64_t window_ms);
  // When held bytes will be complete if nothing follows, for a wait's
  // limit; -1 when nothing is held.
  int64_t Deadline() const;
  bool Pending() const { return length_ > 0; }

  // The replies read so far.
  bool CursorReported(int& row, int& column) const;
  int SyncUpdateState() const { return replies_.SyncUpdateState; }
  int KeyboardFlags() const { return replies_.KeyboardFlags; }
  // Every terminal answers the device-attributes query, so its answer
  // closes the replies to the start-up queries.
  bool DeviceAttributesReported() const { return replies_.DeviceAttributes > answers_before_; }
  // How many device-attributes answers have come since the start.
  uint32_t DeviceAttributesAnswers() const { return replies_.DeviceAttributes; }
  double BackgroundLightness() const { return replies_.BackgroundLightness; }

 private:
  void AddHeld(uint8_t byte, std::vector<InputRecord>& keys);
  void Start(uint8_t byte, std::vector<InputRecord>& keys);
  void AddToCharacter(uint8_t byte, std::vector<InputRecord>& keys);
  bool AddToTerminalKey(uint8_t byte, std::vector<InputRecord>& keys);
  void AddToString(uint8_t byte, std::vector<InputRecord>& keys);
  void EndString(std::vector<InputRecord>& keys);
  void EscapeBeforeNoKey(std::vector<InputRecord>& keys);
  bool ExpectingAt(int64_t ms) const { return !DeviceAttributesReported() && ms < replies_due_until_; }
  bool ContinuesIntoReply(std::string_view bytes) const;
  void AfterEscape(uint8_t byte, std::vector<InputRecord>& keys);
  void AddToSequence(uint8_t byte, std::vector<InputRecord>& keys);
  void Sequence(std::vector<InputRecord>& keys);
  void Emit(KeyEventRecord key, std::vector<InputRecord>& keys);
  std::string_view Held() const { return {reinterpret_cast<const char*>(bytes_), length_}; }
  bool InString() const { return reading_ == Reading::String || reading_ == Reading::StringAfterEscape; }
  void Reset() {
    length_ = 0;
    reading_ = Reading::Keys;
    string_cut_ = false;
    shadowed_ = false;
  }

  static constexpr size_t MaxSequence = 64;
  const TerminalKeys* terminal_keys_ = nullptr;
  uint8_t bytes_[MaxSequence] = {};
  size_t length_ = 0;
  size_t utf8_needed_ = 0;
  int64_t held_since_ = 0;
  int64_t last_byte_ = 0;
  // What the bytes are read as.
  enum class Reading {
    Keys,               // keys and sequences, held in bytes_ until complete
    OverlongRest,       // the rest of a sequence too long to be a key, dropped to its final byte
    String,             // a control string's body; bytes_ holds its start
    StringAfterEscape,  // the same, its last byte ESC (the terminator's first, or a new sequence's)
  };
  Reading reading_ = Reading::Keys;
  bool alt_prefix_ = false;  // an ESC came before this sequence
  bool string_cut_ = false;  // the string outgrew bytes_: what it says is not read
  // "ESC [" or "ESC ]" held that the terminal's description names a key:
  // the key, unless a reply follows.
  bool shadowed_ = false;
  KeyEventRecord shadowed_key_;
  int64_t replies_due_until_ = 0;
  uint32_t answers_before_ = 0;   // device-attributes answers before the questions due
  bool attributes_only_ = false;  // only a device-attributes answer is due
  // What is held came before the questions went out, and nothing since:
  // typed, not the start of an answer.
  bool typed_before_questions_ = false;
  TerminalReplies replies_;
};

}  // namespace con
