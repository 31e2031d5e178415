#include "console/terminal/input/terminal_input.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "console/terminal/input/answer_ledger.h"
#include "runtime/platform.h"

namespace con {

int64_t MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int64_t CoarseMonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TerminalInput::TerminalInput(int fd, SignalOfCharacter signal_of)
    : fd_(fd), signal_of_(signal_of), is_terminal_(isatty(fd) == 1) {}

bool TerminalInput::Poll(int milliseconds) {
  pollfd ready{fd_, POLLIN, 0};
  return poll(&ready, 1, milliseconds) > 0;
}

// Keys the terminal driver would have turned into signals (Ctrl+C, Ctrl+\,
// Ctrl+Z, when they come as key events) do what it would have done: the
// signal to the program's process group; their presses and releases are
// no keys.
void TerminalInput::Keep() {
  for (const InputRecord& record : decoded_) {
    int signal_number = signal_of_ != nullptr ? signal_of_(record.KeyEvent.uChar) : 0;
    if (signal_number == 0) {
      buffer_.Put(record);
    } else if (record.KeyEvent.bKeyDown) {
      kill(0, signal_number);
    }
  }
  decoded_.clear();
}

void TerminalInput::ReadWaiting() {
  char bytes[256];
  size_t read_so_far = 0;
  while (open_ && read_so_far < MaxReadBytes) {
    // A stop or an ending signal that comes between finding bytes waiting
    // and counting the answers among them waits for the count: the way to
    // the stop reads what waits, and a read here after it would find
    // nothing, which is how a terminal that hung up reads.
    UnsettledAnswers unsettled;
    if (!Poll(0)) break;
    ssize_t n = read(fd_, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      // The input ended: whatever it held last is complete. A terminal
      // that ends (or fails to read) has hung up.
      gone_ = is_terminal_ && (n == 0 || errno == EIO);
      open_ = false;
      decoder_.Timeout(decoded_);
      break;
    }
    read_so_far += static_cast<size_t>(n);
    uint32_t before = decoder_.DeviceAttributesAnswers();
    Decode(bytes, static_cast<size_t>(n));
    owed_answers_read_ += AnswersRead(decoder_.DeviceAttributesAnswers() - before);
  }
  // Held bytes may be complete now.
  Advance(MonotonicMs());
  Keep();
}

void TerminalInput::WaitForBytes(int64_t milliseconds) {
  int64_t due = decoder_.Deadline();
  if (due >= 0) milliseconds = std::min(milliseconds, std::max<int64_t>(due - MonotonicMs(), 0));
  Poll(static_cast<int>(milliseconds));
  ReadWaiting();
}

void TerminalInput::WaitFor(uint32_t milliseconds) {
  int64_t deadline = MonotonicMs() + milliseconds;
  for (;;) {
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) return;
    if (!open_) {
      rt::platform::Sleep(static_cast<uint32_t>(left));
      return;
    }
    WaitForBytes(left);
  }
}

void TerminalInput::Decode(const char* bytes, size_t length) {
  int64_t now = MonotonicMs();
  for (size_t i = 0; i < length; ++i) {
    size_t before = decoded_.size();
    decoder_.Add(static_cast<uint8_t>(bytes[i]), now, decoded_);
    // Emitted ahead of this byte (its wait was over), an Escape leaves the
    // byte after it; emitted by it, the byte ended the Escape's sequence.
    bool escape_here = false, byte_after = false;
    for (size_t k = before; k < decoded_.size(); ++k) {
      if (!IsEscapePress(decoded_[k])) continue;
      escape_here = after_escape_ = true;
      byte_after = k + 1 < decoded_.size() || decoder_.Pending();
      after_escape_length_ = 0;
    }
    if (after_escape_ && (!escape_here || byte_after)) KeepAfterEscape(bytes[i]);
  }
  Keep();
}

bool TerminalInput::IsEscapePress(const InputRecord& record) {
  return record.EventType == KEY_EVENT && record.KeyEvent.bKeyDown && record.KeyEvent.wVirtualKeyCode == 27;
}

void TerminalInput::KeepAfterEscape(char byte) {
  if (after_escape_length_ < sizeof after_escape_bytes_) after_escape_bytes_[after_escape_length_++] = byte;
}

void TerminalInput::Advance(int64_t now_ms) {
  size_t before = decoded_.size();
  decoder_.Advance(now_ms, decoded_);
  for (size_t k = before; k < decoded_.size(); ++k)
    if (IsEscapePress(decoded_[k])) after_escape_length_ = 0, after_escape_ = true;
}

bool TerminalInput::Take(InputRecord& record) { return buffer_.Take(record); }

}  // namespace con
