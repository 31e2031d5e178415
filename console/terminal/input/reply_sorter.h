// Sorts what the terminal sends while it is being handed back into what a
// person typed and what the terminal sent the program: answers to its
// device-attributes questions, other replies (every sequence with a
// private marker, mode and cursor reports, control strings) and key
// reports in the keyboard protocol's encoding (CSI ... u), none of which
// a shell could read. Typed bytes are the plain ones and the legacy key
// sequences (CSI A, SS3 P, CSI 5 ~, ESC and a key). For the wait that
// reads the terminal in a signal's handler (terminal_modes.h): fixed
// memory, no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace con {

class ReplySorter {
 public:
  enum class Kind { None, Typed, Reply, Answer };
  // A complete unit; None while bytes are held.
  struct Unit {
    Kind What = Kind::None;
    const char* Bytes = nullptr;
    size_t Length = 0;
  };

  // One byte more. A unit completed by it is returned; a typed byte that
  // ends a held sequence which was none comes back with it as Typed.
  Unit Add(char byte);
  // Nothing more comes: what is held was typed (a lone ESC is the Escape
  // key), or the start of a reply cut short (dropped).
  Unit Flush();

  // A sequence or string longer than this is no key: dropped as a reply.
  static constexpr size_t MaxHeld = 64;

 private:
  enum class Stage { Ground, Escape, Sequence, ThreeByte, String, StringEscape };
  Unit Complete(Kind kind);
  Kind SequenceKind() const;

  Stage stage_ = Stage::Ground;
  char held_[MaxHeld];
  size_t length_ = 0;
  bool overflowed_ = false;
};

}  // namespace con
