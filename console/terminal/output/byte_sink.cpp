#include "console/terminal/output/byte_sink.h"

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
  while (!bytes.empty()) {
    if (count_ == sizeof buffer_) WriteOut();
    size_t n = bytes.size() < sizeof buffer_ - count_ ? bytes.size() : sizeof buffer_ - count_;
    std::memcpy(buffer_ + count_, bytes.data(), n);
    count_ += n;
    bytes.remove_prefix(n);
  }
}

void ByteSink::Flush() {
  WriteOut();
  partly_sent = 0;
}

void ByteSink::WriteOut() {
  if (count_ == 0) return;
  total_ += count_;
  if (observer_ != nullptr) observer_(observer_context_, std::string_view(buffer_, count_));
  size_t done = 0;
  partly_sent = 1;
  while (fd_ >= 0 && done < count_) {
    ssize_t n = write(fd_, buffer_ + done, count_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a terminal that went away takes nothing more
      gone_ = n == 0 || errno == EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  count_ = 0;
}

}  // namespace con
