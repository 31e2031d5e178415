// A fixed buffer in front of a terminal descriptor. It never allocates, so
// it can be flushed from a signal handler; with no descriptor it only
// counts, which is what the benchmarks measure.
//
// On a descriptor that does not block (O_NONBLOCK), Flush writes what the
// terminal takes now and keeps the rest (Pending), to go first with the
// next Flush: a slow line never holds up the program. Only a batch larger
// than the buffer waits for the terminal to take its first part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace con {

class ByteSink {
 public:
  explicit ByteSink(int fd = -1) : fd_(fd) {}

  // The descriptor written from now on (the same terminal, opened again
  // not to block).
  void UseDescriptor(int fd) { fd_ = fd; }

  void Append(std::string_view bytes);
  void Append(char byte) { Append(std::string_view(&byte, 1)); }
  // Writes what the descriptor takes; the rest stays pending.
  void Flush();
  // Writes everything, waiting for the terminal as long as it reads.
  void FlushAll();

  // Every byte appended so far, written or pending.
  uint64_t TotalBytes() const { return total_; }
  // Bytes a Flush left for the terminal to take.
  bool Pending() const { return count_ > 0; }
  // The descriptor took nothing more: a terminal that is gone.
  bool Gone() const { return gone_; }
  // Whether part of a batch (the bytes from one Flush to the next) has
  // been written and the rest not yet: a signal handler that comes between
  // finds part of a frame sent.
  static bool PartlySent();
  // Observes every chunk as it is written (tests and benchmarks).
  void SetObserver(void (*observer)(void* context, std::string_view bytes), void* context) {
    observer_ = observer;
    observer_context_ = context;
  }

 private:
  // Writes the buffer; waits for the terminal only when `wait`. The part
  // not written moves to the buffer's start.
  void WriteOut(bool wait);

  int fd_;
  bool gone_ = false;
  size_t count_ = 0;
  uint64_t total_ = 0;
  void (*observer_)(void*, std::string_view) = nullptr;
  void* observer_context_ = nullptr;
  char buffer_[8192];
};

}  // namespace con
