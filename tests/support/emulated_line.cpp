/*
 * Carries bytes between a program on a pseudo-terminal and an emulated screen through two queues,
 * each entry stamped with the time it is due. Run drives it all in rounds: it notes whether the
 * program has ended, ReadProgram moves output into down_, and Deliver feeds the screen what is due
 * and writes due input to the program. Replies from the screen come back through OnAnswer and
 * share up_ with typed keys. What Type queues stays there until Run is called.
 */
#include "tests/support/emulated_line.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

int64_t EmulatedLine::NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

EmulatedLine::EmulatedLine(int columns, int rows, Settings settings)
    : settings_(settings), pty_(columns, rows), screen_(columns, rows) {
  // The screen is handed this object's address, so the line must not be copied or moved
  // afterwards.
  screen_.OnAnswer(OnAnswer, this);
}

void EmulatedLine::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& directory) {
  now_ms_ = NowMs();
  pty_.Start(program, args, directory);
}

void EmulatedLine::OnAnswer(const char* bytes, size_t length, void* self) {
  auto* line = static_cast<EmulatedLine*>(self);
  if (line->answers_ == Answers::Never || (line->answers_ == Answers::UntilStopped && line->stopped_)) return;
  line->Send(line->up_, line->up_free_ms_, static_cast<double>(line->now_ms_), std::string(bytes, length), 0);
}

void EmulatedLine::Type(std::string_view bytes) {
  Send(up_, up_free_ms_, static_cast<double>(NowMs()), std::string(bytes), 0);
}

// Bytes leave when the line has sent those before them, and arrive
// `delay_ms` later.
void EmulatedLine::Send(std::vector<InFlight>& queue, double& line_free_ms, double now, std::string bytes,
                        int overhead) {
  // At 1 ms a byte, 20 bytes sent at 100 on a line busy until 105 leave by 125, and with a 50 ms
  // delay are due at 175. Fractions stay in line_free_ms and only the due time is rounded up, so
  // rounding does not add up over many small sends. Due times never decrease within a queue, which
  // lets Deliver stop at the first entry not yet due.
  line_free_ms =
      std::max(line_free_ms, now) + static_cast<double>(bytes.size() + static_cast<size_t>(overhead)) * ByteMs();
  queue.push_back({static_cast<int64_t>(std::ceil(line_free_ms)) + settings_.delay_ms, std::move(bytes)});
}

void EmulatedLine::ReadProgram(int64_t now) {
  int master = pty_.Master();
  pollfd ready{master, POLLIN, 0};
  program_bytes_waiting_ = master_open_ && poll(&ready, 1, 0) > 0;
  while (program_bytes_waiting_) {
    // A serial line takes the bytes it has had time for since it was last
    // free (one at least), when it is free; a line kept busy goes on from
    // where it was, not from this millisecond.
    bool serial = settings_.serial;
    double free = down_free_ms_;
    // Returning here leaves program_bytes_waiting_ true, so Idle stays false and Run sleeps
    // briefly instead of polling.
    if (serial && free > static_cast<double>(now)) return;
    // Busy until a moment ago: it went on sending then.
    double start = serial && free > static_cast<double>(now) - 2 ? free : static_cast<double>(now);
    char bytes[4096];
    // With the line free since 98.6, now 100 and 0.5 ms a byte, this gives 3 bytes. Sent from 98.6
    // they keep the line busy until 100.1, so the next pass returns.
    size_t want =
        serial ? static_cast<size_t>(std::max(1.0, (static_cast<double>(now) - free) / ByteMs() + 1)) : sizeof bytes;
    ssize_t n = read(master, bytes, std::min(want, sizeof bytes));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // This is final: later rounds no longer read, and Deliver drops typed bytes as they fall
      // due.
      master_open_ = false;
      program_bytes_waiting_ = false;
      return;
    }
    bytes_from_program_ += static_cast<uint64_t>(n);
    ++writes_from_program_;
    Send(down_, down_free_ms_, start, std::string(bytes, static_cast<size_t>(n)),
         serial ? 0 : settings_.write_overhead);
    program_bytes_waiting_ = poll(&ready, 1, 0) > 0;
  }
}

void EmulatedLine::Deliver(int64_t now) {
  size_t arrived = 0;
  for (; arrived < down_.size() && down_[arrived].due_ms <= now; ++arrived) {
    const std::string& bytes = down_[arrived].bytes;
    screen_.Feed(bytes);
    last_delivered_ms_ = now;
    std::string seen = delivered_tail_ + bytes;
    for (size_t at = seen.find("\x1b[c"); at != std::string::npos; at = seen.find("\x1b[c", at + 1)) {
      if (at + 3 <= delivered_tail_.size()) continue;  // counted with the delivery before
      ++questions_;
      if (ended_) ++questions_after_end_;
    }
    // Two bytes are kept, one fewer than the question has, so a question split between deliveries
    // is found and a whole one is not counted twice.
    delivered_tail_ = seen.substr(seen.size() > 2 ? seen.size() - 2 : 0);
  }
  down_.erase(down_.begin(), down_.begin() + static_cast<ptrdiff_t>(arrived));
  size_t typed = 0;
  for (; typed < up_.size() && up_[typed].due_ms <= now; ++typed) {
    std::string_view bytes = up_[typed].bytes;
    while (master_open_ && !bytes.empty()) {
      ssize_t n = write(pty_.Master(), bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  up_.erase(up_.begin(), up_.begin() + static_cast<ptrdiff_t>(typed));
}

bool EmulatedLine::Run(int64_t milliseconds, const std::function<bool()>& done, const std::function<void()>& each) {
  int64_t deadline = NowMs() + milliseconds;
  for (;;) {
    int64_t now = NowMs();
    now_ms_ = now;
    int status = -1;
    if (!ended_ && pty_.Ended(status)) {
      ended_ = true;
      exit_status_ = status;
      ended_at_ms_ = now;
    }
    // The check for the end comes first, but output the program left behind is still read and
    // delivered in this and later rounds.
    ReadProgram(now);
    Deliver(now);
    if (each) each();
    // Tested before the deadline, so a condition met in the last round still counts, and a time of
    // 0 still runs one round.
    if (done && done()) return true;
    if (now >= deadline) return false;
    if (settings_.serial && program_bytes_waiting_) {
      // Unread bytes would make poll return at once and the loop spin until the serial line is
      // free.
      usleep(500);
    } else {
      pollfd ready{pty_.Master(), POLLIN, 0};
      poll(&ready, 1, 1);
    }
  }
}
