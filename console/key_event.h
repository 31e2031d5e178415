// The console's input records, shaped after the platform's key events.
//
// The flag and event names are the Windows console's own, and <windows.h>
// defines them as macros with the same values. So that this header builds
// whichever comes first, each name's macro is set aside while the constant
// is declared and put back after (push_macro and pop_macro); code that sees
// the macro gets the same value.
#pragma once

#include <cstdint>

#pragma push_macro("RIGHT_ALT_PRESSED")
#pragma push_macro("LEFT_ALT_PRESSED")
#pragma push_macro("RIGHT_CTRL_PRESSED")
#pragma push_macro("LEFT_CTRL_PRESSED")
#pragma push_macro("SHIFT_PRESSED")
#pragma push_macro("NUMLOCK_ON")
#pragma push_macro("SCROLLLOCK_ON")
#pragma push_macro("CAPSLOCK_ON")
#pragma push_macro("ENHANCED_KEY")
#pragma push_macro("KEY_EVENT")
#pragma push_macro("MOUSE_EVENT")
#pragma push_macro("WINDOW_BUFFER_SIZE_EVENT")
#undef RIGHT_ALT_PRESSED
#undef LEFT_ALT_PRESSED
#undef RIGHT_CTRL_PRESSED
#undef LEFT_CTRL_PRESSED
#undef SHIFT_PRESSED
#undef NUMLOCK_ON
#undef SCROLLLOCK_ON
#undef CAPSLOCK_ON
#undef ENHANCED_KEY
#undef KEY_EVENT
#undef MOUSE_EVENT
#undef WINDOW_BUFFER_SIZE_EVENT

namespace con {

// dwControlKeyState flags.
constexpr uint32_t RIGHT_ALT_PRESSED = 0x0001;
constexpr uint32_t LEFT_ALT_PRESSED = 0x0002;
constexpr uint32_t RIGHT_CTRL_PRESSED = 0x0004;
constexpr uint32_t LEFT_CTRL_PRESSED = 0x0008;
constexpr uint32_t SHIFT_PRESSED = 0x0010;
constexpr uint32_t NUMLOCK_ON = 0x0020;
constexpr uint32_t SCROLLLOCK_ON = 0x0040;
constexpr uint32_t CAPSLOCK_ON = 0x0080;
constexpr uint32_t ENHANCED_KEY = 0x0100;

struct KeyEventRecord {
  bool bKeyDown = true;  // false for a release; an auto-repeat is a press
  uint16_t wRepeatCount = 1;
  uint16_t wVirtualKeyCode = 0;
  uint16_t wVirtualScanCode = 0;  // set-1 scan code
  uint8_t uChar = 0;              // the key's character, 0 when it gives none
  uint32_t dwControlKeyState = 0;

  friend bool operator==(const KeyEventRecord&, const KeyEventRecord&) = default;
};

constexpr uint16_t KEY_EVENT = 0x0001;
constexpr uint16_t MOUSE_EVENT = 0x0002;
constexpr uint16_t WINDOW_BUFFER_SIZE_EVENT = 0x0004;

struct InputRecord {
  uint16_t EventType = KEY_EVENT;
  KeyEventRecord KeyEvent;

  friend bool operator==(const InputRecord&, const InputRecord&) = default;
};

}  // namespace con

#pragma pop_macro("RIGHT_ALT_PRESSED")
#pragma pop_macro("LEFT_ALT_PRESSED")
#pragma pop_macro("RIGHT_CTRL_PRESSED")
#pragma pop_macro("LEFT_CTRL_PRESSED")
#pragma pop_macro("SHIFT_PRESSED")
#pragma pop_macro("NUMLOCK_ON")
#pragma pop_macro("SCROLLLOCK_ON")
#pragma pop_macro("CAPSLOCK_ON")
#pragma pop_macro("ENHANCED_KEY")
#pragma pop_macro("KEY_EVENT")
#pragma pop_macro("MOUSE_EVENT")
#pragma pop_macro("WINDOW_BUFFER_SIZE_EVENT")
