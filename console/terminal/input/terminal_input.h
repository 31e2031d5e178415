// The terminal's input side: bytes read as they arrive, decoded into key
// records and kept in the keyboard buffer (key_buffer.h) until the console
// layer takes them. The one place that reads the terminal during play
// (while the terminal is given back, terminal_modes.h reads up to the
// answers it owes, sorted by ReplySorter, and hands what came before the
// signal back here as keys). Answers read are counted in the answer
// ledger as they are read. A flood is read and decoded as fast as it comes, a bounded
// amount at a time, its keys dropped once the buffer is full: memory never
// grows with input.
//
// Every byte already waiting is read before held bytes count as complete,
// and a lone ESC waits from when it arrived, so a sequence split across
// reads (or across a busy moment of the program) is never Escape and keys.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key_event.h"
#include "console/terminal/input/key_buffer.h"
#include "console/terminal/input/key_decoder.h"

namespace con {

class TerminalInput {
 public:
  // The signal the terminal driver would send for a key's character (0:
  // none). Keys that would have been signals (Ctrl+C, Ctrl+\, Ctrl+Z, when
  // they come as key events) send that signal to the program's process
  // group instead of being keys; the session that owns the terminal's
  // modes knows which they are.
  using SignalOfCharacter = int (*)(uint8_t character);

  explicit TerminalInput(int fd, SignalOfCharacter signal_of = nullptr);

  // Reads the bytes already waiting, up to MaxReadBytes; never blocks.
  void ReadWaiting();
  // Decodes bytes read elsewhere (by the wait for the terminal's answers
  // on a suspension) as if they had been read now. The answers among them
  // were counted where they were read (answer_ledger.h).
  void Decode(const char* bytes, size_t length);
  // Reads bytes as they arrive until `milliseconds` have passed.
  void WaitFor(uint32_t milliseconds);
  // Reads until `done()` or `milliseconds` have passed; the replies to
  // start-up queries arrive this way.
  template <typename Done>
  void WaitUntil(Done done, uint32_t milliseconds);

  static constexpr size_t MaxReadBytes = 4096;

  uint32_t Queued() const { return static_cast<uint32_t>(buffer_.Count()); }
  // The input is a terminal that is gone (hung up: reading it gives an
  // error or the end): there is no player any more.
  bool TerminalGone() const { return gone_; }
  // Removes and returns the oldest key record; false when none is queued.
  bool Take(InputRecord& record);
  KeyDecoder& Decoder() { return decoder_; }
  // The bytes read since the last Escape key was pressed (at most
  // MaxAfterEscape): at the end of a game left with Escape, what the
  // player typed after it, for the shell.
  std::string_view AfterEscape() const { return {after_escape_bytes_, after_escape_length_}; }
  static constexpr size_t MaxAfterEscape = 256;
  // Device-attributes answers this input read while one was owed (the
  // answer ledger's), since the start: each the answer to a question.
  uint32_t OwedAnswersRead() const { return owed_answers_read_; }

 private:
  // Waits up to `milliseconds` for bytes; true when some are waiting.
  bool Poll(int milliseconds);
  // The keys the decoder completed, into the buffer.
  void Keep();

  // Held bytes that are due at `now_ms` are decoded.
  void Advance(int64_t now_ms);
  static bool IsEscapePress(const InputRecord& record);
  void KeepAfterEscape(char byte);

  // Waits until bytes come or `milliseconds` pass, but no longer than
  // until held bytes are due.
  void WaitForBytes(int64_t milliseconds);

  int fd_;
  SignalOfCharacter signal_of_;
  bool is_terminal_;
  bool open_ = true;
  bool gone_ = false;
  uint32_t owed_answers_read_ = 0;
  bool after_escape_ = false;  // an Escape key was pressed
  char after_escape_bytes_[MaxAfterEscape];
  size_t after_escape_length_ = 0;
  KeyDecoder decoder_;
  std::vector<InputRecord> decoded_;  // at most the keys of one read
  KeyBuffer buffer_;
};

int64_t MonotonicMs();
// To a few milliseconds only, and cheaper: for checks made on every write.
int64_t CoarseMonotonicMs();

template <typename Done>
void TerminalInput::WaitUntil(Done done, uint32_t milliseconds) {
  int64_t deadline = MonotonicMs() + milliseconds;
  while (!done() && open_) {
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) return;
    WaitForBytes(left);
  }
}

}  // namespace con
