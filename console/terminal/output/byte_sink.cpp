/*
 * Gathers bytes in a fixed buffer and writes them to a descriptor, keeping what the terminal does
 * not take yet at the buffer's start. Append fills it, the two flushes drain it through WriteOut,
 * and a process-wide flag tells whether a batch is partly out.
 */
#include "console/terminal/output/byte_sink.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace con {

namespace {

// From the first byte of a batch written until its last is.
volatile sig_atomic_t partly_sent = 0;

}  // namespace

bool ByteSink::PartlySent() { return partly_sent != 0; }

void ByteSink::Append(std::string_view bytes) {
  total_ += bytes.size();
  while (!bytes.empty()) {
    // A full buffer is drained only when more bytes come: with 5000 pending, 5000 more copy 3192,
    // wait for the write, then copy 1808.
    if (count_ == sizeof buffer_) WriteOut(true);
    size_t n = bytes.size() < sizeof buffer_ - count_ ? bytes.size() : sizeof buffer_ - count_;
    std::memcpy(buffer_ + count_, bytes.data(), n);
    count_ += n;
    bytes.remove_prefix(n);
  }
}

void ByteSink::Flush() {
  WriteOut(false);
  // With bytes still pending the flag stays up, as the batch is not all out.
  if (count_ == 0) partly_sent = 0;
}

void ByteSink::FlushAll() {
  WriteOut(true);
  partly_sent = 0;
}

void ByteSink::WriteOut(bool wait) {
  if (count_ == 0) return;
  size_t done = 0;
  partly_sent = 1;
  if (fd_ < 0 || gone_) done = count_;
  while (done < count_) {
    ssize_t n = write(fd_, buffer_ + done, count_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (!wait) break;
      pollfd ready{fd_, POLLOUT, 0};
      poll(&ready, 1, -1);
      continue;
    }
    if (n <= 0) {  // a terminal that went away takes nothing more
      gone_ = n == 0 || errno == EIO;
      done = count_;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (observer_ != nullptr && done > 0) observer_(observer_context_, std::string_view(buffer_, done));
  std::memmove(buffer_, buffer_ + done, count_ - done);
  count_ -= done;
}

}  // namespace con
