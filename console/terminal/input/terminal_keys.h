// The keys a terminal describes itself: every key string its terminfo entry
// lists (term(5), the compiled format, extended names such as kUP5 too),
// with the key each stands for. Consulted before the built-in sequences,
// so a terminal's own meaning wins (the FreeBSD console's "CSI P" is its
// F4, where xterm's is F1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/key_event.h"
#include "console/terminal/input/key_match.h"
#include "console/terminal/terminfo/terminfo_entry.h"

namespace con {

class TerminalKeys {
 public:
  struct Entry {
    std::string Capability;  // "kcuu1", "kf5", "kUP5", ...
    std::string Bytes;
    KeyEventRecord Key;
  };

  // The entry `name` names (the terminal's TERM), from the places terminfo
  // keeps entries (terminfo_file.h); none when there is no such entry or
  // it cannot be read.
  static TerminalKeys Load(std::string_view name);
  // From the bytes of a compiled entry; none when they are not one.
  static TerminalKeys Parse(std::string_view compiled);
  static TerminalKeys FromEntry(const TerminfoEntry& entry);

  // Prefix when some key goes on after `bytes` (a longer key wins), else
  // Key (with `key` set) when one is exactly `bytes`, else Nothing.
  KeyMatch Match(std::string_view bytes, KeyEventRecord& key) const;

  // In the entry's order; several capabilities may send the same bytes.
  const std::vector<Entry>& Entries() const { return entries_; }
  // The key a capability name stands for; false for names that are no key.
  static bool KeyOfCapability(std::string_view capability, KeyEventRecord& key);

 private:
  // The key whose bytes are exactly `bytes`, or null.
  const KeyEventRecord* Find(std::string_view bytes) const;
  // Whether some key's bytes begin with `bytes` and go on after them.
  bool Continues(std::string_view bytes) const;
  void Add(std::string_view capability, std::string_view bytes);
  TerminalKeys Indexed();

  std::vector<Entry> entries_;
  std::vector<size_t> by_bytes_;  // indices into entries_, sorted by bytes
};

}  // namespace con
