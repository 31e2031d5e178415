// The keyboard buffer between the terminal and the program: at most
// Capacity key events, as a PC keyboard's buffer holds, so that a flood
// of input never grows memory. A key that arrives while the buffer is full
// is dropped, as a PC keyboard drops it. A held key's repeat (the same
// event as the newest one queued) is dropped while that one still waits:
// it would add nothing the program does not already do with the key
// before it, and the keys typed after a hold (Escape) come at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/key_event.h"

namespace con {

class KeyBuffer {
 public:
  static constexpr size_t Capacity = 16;

  // False when the event was dropped.
  bool Put(const InputRecord& record) {
    if (count_ == Capacity) return false;
    if (count_ > 0 && record == events_[(first_ + count_ - 1) % Capacity]) return false;
    events_[(first_ + count_) % Capacity] = record;
    ++count_;
    return true;
  }
  // Removes and returns the oldest event; false when none waits.
  bool Take(InputRecord& record) {
    if (count_ == 0) return false;
    record = events_[first_];
    first_ = (first_ + 1) % Capacity;
    --count_;
    return true;
  }
  size_t Count() const { return count_; }

 private:
  InputRecord events_[Capacity];
  size_t first_ = 0;
  size_t count_ = 0;
};

}  // namespace con
