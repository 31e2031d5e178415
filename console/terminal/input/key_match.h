// What a table of key strings makes of the bytes held so far. Both tables
// the decoder consults, the terminal's own key strings and the built-in
// fixed strings, answer this way.
#pragma once

namespace con {

enum class KeyMatch {
  Nothing,  // no key's string is these bytes or begins with them
  Prefix,   // some key's string begins with these bytes and goes on
  Key,      // these bytes are a key's whole string (and none goes on)
};

}  // namespace con
