// The key sequences terminals send whatever their description says:
// xterm's CSI and SS3 keys with modifiers, the keypad in application mode,
// the Linux console's and rxvt's function and modified keys, old
// "ESC O <modifier> P" forms, and the kitty keyboard protocol's key events.
//
// Fixed strings are data, looked up like the terminal's own key strings;
// CSI and SS3 sequences are read by their final byte through a table of
// handlers, one row per final byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/key_event.h"
#include "console/terminal/input/key_match.h"
#include "console/terminal/input/sequence_parameters.h"

namespace con {

// The built-in fixed strings (the Linux console's F1..F5, "ESC [ [ A".."E").
KeyMatch MatchBuiltinString(std::string_view bytes, KeyEventRecord& key);

// The key of a complete "ESC [" (introducer '[') or "ESC O" (introducer
// 'O') sequence without a private marker; false when it is no key.
bool KeyOfSequence(uint8_t introducer, const SequenceParameters& p, uint8_t final, KeyEventRecord& key);

}  // namespace con
