// The terminal's input side: bytes read as they arrive, decoded into key
// records and queued until the console layer takes them. The one place
// that reads the terminal.
//
// A lone ESC is told from the start of a sequence by when its bytes came:
// what is held when EscapeWaitMs pass with nothing after it is complete.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "console/key_event.h"
#include "console/terminal/key_decoder.h"

namespace con {

class TerminalInput {
 public:
  // How long a lone ESC waits for the rest of a sequence.
  static constexpr int EscapeWaitMs = 50;

  explicit TerminalInput(int fd) : fd_(fd) {}

  // Reads every byte already waiting; never blocks.
  void ReadWaiting();
  // Reads bytes as they arrive until `milliseconds` have passed.
  void WaitFor(uint32_t milliseconds);
  // Reads until `done()` or `milliseconds` have passed; the replies to
  // start-up queries arrive this way.
  template <typename Done>
  void WaitUntil(Done done, uint32_t milliseconds);

  bool Open() const { return open_; }
  uint32_t Queued() const { return static_cast<uint32_t>(queue_.size()); }
  // Removes and returns the oldest key record; false when none is queued.
  bool Take(InputRecord& record);
  KeyDecoder& Decoder() { return decoder_; }

 private:
  // Waits up to `milliseconds` for bytes; true when some are waiting.
  bool Poll(int milliseconds);

  int fd_;
  bool open_ = true;
  KeyDecoder decoder_;
  std::vector<InputRecord> decoded_;
  std::deque<InputRecord> queue_;
  int64_t last_byte_ms_ = 0;
};

int64_t MonotonicMs();

template <typename Done>
void TerminalInput::WaitUntil(Done done, uint32_t milliseconds) {
  int64_t deadline = MonotonicMs() + milliseconds;
  while (!done() && open_) {
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) return;
    if (Poll(static_cast<int>(left))) ReadWaiting();
  }
}

}  // namespace con
