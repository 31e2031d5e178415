// The kitty keyboard protocol's key events,
// "CSI code[:shifted[:base]] ; modifiers[:event] u": every key a press, a
// repeat or a release, the modifier keys alone, the keypad apart from the
// main keys. Read as the console would report the same key.
#pragma once

#include "console/key_event.h"
#include "console/terminal/input/sequence_parameters.h"

namespace con {

// The event type of a release (1 is a press, 2 a repeat).
constexpr int KittyRelease = 3;
// The code of keypad 5 (with Num Lock off, Begin); also sent as "CSI 57427 ~".
constexpr int KittyKeypadBegin = 57427;

// The key of a "CSI ... u" sequence; false for codes that are no key here.
bool KittyKey(const SequenceParameters& p, KeyEventRecord& key);

}  // namespace con
