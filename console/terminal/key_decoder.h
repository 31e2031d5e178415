// Turns the bytes a terminal sends for keys into key-event records.
//
// A pure object: it is fed bytes with the moment each arrived, and told
// what time it is; it never reads a clock or a descriptor. A lone ESC is
// told from the start of a sequence by time: held bytes are complete once
// EscapeWaitMs have passed since the first of them arrived with nothing
// after it. A sequence split across reads decodes once its last byte
// arrives; an unknown or overlong one is dropped to its end (or to a
// pause), never leaked as keys. Terminal replies (cursor position, mode
// and device reports, keyboard-protocol flags) are consumed and recorded.
//
// Understood: the terminal's own key strings (its terminfo entry) first,
// then xterm's CSI and SS3 keys with modifiers, the keypad in application
// mode, the Linux console's and rxvt's function and modified keys, old
// "ESC O <modifier> P" forms, and the kitty keyboard protocol's key events
// (presses, repeats and releases, modifier keys alone, the keypad).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/key_event.h"
#include "console/terminal/key_layout.h"
#include "console/terminal/terminal_keys.h"

namespace con {

class KeyDecoder {
 public:
  static constexpr int64_t EscapeWaitMs = 50;

  // The terminal's own key strings; null for none. Not owned.
  void UseTerminalKeys(const TerminalKeys* keys) { terminal_keys_ = keys; }

  // Feeds one byte that arrived at `now_ms`; keys it completes are appended.
  void Add(uint8_t byte, int64_t now_ms, std::vector<InputRecord>& keys);
  // No byte is waiting at `now_ms`: what has been held for EscapeWaitMs is
  // complete (a lone ESC is Escape, ESC and a byte are Alt with its key).
  void Advance(int64_t now_ms, std::vector<InputRecord>& keys);
  // The input ended, or a pause is known: whatever is held is complete.
  void Timeout(std::vector<InputRecord>& keys);
  // When held bytes will be complete if nothing follows, for a wait's
  // limit; -1 when nothing is held.
  int64_t Deadline() const;
  bool Pending() const { return length_ > 0; }

  // Replies. The cursor position is taken from "CSI row ; col R" unless it
  // is a modified F3 (row 1, a modifier after it).
  bool CursorReported(int& row, int& column) const;
  // The answer to "CSI ? 2026 $ p": -1 none yet, else the mode's state.
  int SyncUpdateState() const { return sync_update_state_; }
  // The answer to "CSI ? u" (the kitty keyboard protocol): -1 none.
  int KeyboardFlags() const { return keyboard_flags_; }
  // Whether the primary device attributes came: every terminal answers
  // them, so they close the replies to the start-up queries.
  bool DeviceAttributesReported() const { return device_attributes_; }
  // The answer to "OSC 11 ; ?": the background's lightness, 0 (black) to
  // 1 (white); -1 none.
  double BackgroundLightness() const { return background_lightness_; }

 private:
  struct Parameters;
  void AddHeld(uint8_t byte, std::vector<InputRecord>& keys);
  void Sequence(std::vector<InputRecord>& keys);
  void Csi(const Parameters& p, uint8_t final, std::vector<InputRecord>& keys);
  void Ss3(const Parameters& p, uint8_t final, std::vector<InputRecord>& keys);
  void KittyKey(const Parameters& p, std::vector<InputRecord>& keys);
  void OperatingSystemCommand();
  void Emit(KeyEventRecord key, std::vector<InputRecord>& keys);
  void Reset() { length_ = 0; }

  static constexpr size_t MaxSequence = 64;
  const TerminalKeys* terminal_keys_ = nullptr;
  uint8_t bytes_[MaxSequence] = {};
  size_t length_ = 0;
  size_t utf8_needed_ = 0;
  int64_t held_since_ = 0;
  int64_t last_byte_ = 0;
  bool discarding_ = false;  // inside an overlong sequence
  bool alt_prefix_ = false;  // an ESC came before this sequence
  int cursor_row_ = 0, cursor_column_ = 0;
  int sync_update_state_ = -1;
  int keyboard_flags_ = -1;
  bool device_attributes_ = false;
  double background_lightness_ = -1;
};

}  // namespace con
