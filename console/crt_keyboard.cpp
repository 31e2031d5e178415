// The console layer's keyboard: key-event records become key bytes, one
// per ReadKey, with special keys as 0 and a code.
#include "console/crt.h"
#include "console/crt_device.h"

namespace con {

// The one pending key byte, where 0 means none. KeyPressed fills it and ReadKey empties it.
uint8_t ScanCode;
// True while ReadKey still owes the 0 that goes before a special key's code.
bool SpecialKey;
bool DoingNumChars;
uint8_t DoingNumCode;

namespace {

// The codes for scan codes 71..83 with Ctrl held.
constexpr uint8_t CtrlKeypadKeys[13] = {119, 141, 132, 142, 115, 143, 116, 78, 117, 145, 118, 146, 147};

constexpr uint16_t VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_CAPITAL = 20, VK_NUMLOCK = 144, VK_SCROLL = 145;

// The keypad's digits by scan code; the grey keys that share those codes
// count too.
bool IsKeypadDigit(uint16_t scan_code, uint8_t& digit) {
  static constexpr struct {
    uint8_t Scan, Digit;
  } Keypad[] = {{82, 0}, {79, 1}, {80, 2}, {81, 3}, {75, 4}, {76, 5}, {77, 6}, {71, 7}, {72, 8}, {73, 9}};
  for (auto key : Keypad)
    if (key.Scan == scan_code) {
      digit = key.Digit;
      return true;
    }
  return false;
}

}  // namespace

void ResetKeyboard() {
  DoingNumChars = false;
  DoingNumCode = 0;
  ScanCode = 0;
  SpecialKey = false;
}

// Alt is tested before Ctrl and Ctrl before Shift, so the first one held decides. Scan code 59
// gives 104 with Alt, 94 with Ctrl, 84 with Shift and 59 alone; codes without a rule pass
// unchanged.
uint8_t RemapScanCode(uint8_t scan, uint8_t state) {
  auto in = [scan](int low, int high) { return scan >= low && scan <= high; };
  if (state & (RIGHT_ALT_PRESSED | LEFT_ALT_PRESSED)) {
    if (in(2, 13)) return scan + 118;
    if (scan == 28) return 166;
    if (scan == 53) return 164;
    if (in(59, 68)) return scan + 45;
    if (scan == 71 || scan == 72 || scan == 73 || scan == 75 || scan == 77 || in(79, 83)) return scan + 80;
    if (in(87, 88)) return scan + 52;
    return scan;
  }
  if (state & (RIGHT_CTRL_PRESSED | LEFT_CTRL_PRESSED)) {
    if (scan == 15) return 148;
    if (scan == 53) return 149;
    if (scan == 55) return 150;
    if (in(59, 68)) return scan + 35;
    // Scan code 75 picks index 4, giving 115.
    if (in(71, 83)) return CtrlKeypadKeys[scan - 71];
    if (in(87, 88)) return scan + 50;
    return scan;
  }
  if (state & SHIFT_PRESSED) {
    if (in(59, 68)) return scan + 25;
    if (in(87, 88)) return scan + 48;
    return scan;
  }
  if (in(87, 88)) return scan + 46;
  return scan;
}

// Consumes records until one yields a key, dropping releases, lone modifiers and other events on
// the way. A key already pending returns at once, so it is not overwritten before ReadKey takes
// it.
bool KeyPressed() {
  if (ScanCode != 0) return true;
  InputRecord record;
  while (CrtDevice->GetNumberOfInputEvents() > 0) {
    if (!CrtDevice->ReadInput(record)) break;
    if (record.EventType != KEY_EVENT) continue;
    const KeyEventRecord& key = record.KeyEvent;
    if (!key.bKeyDown) {
      // Releasing Alt delivers a code composed on the keypad.
      if (key.wVirtualKeyCode == VK_MENU && DoingNumChars && DoingNumCode != 0) {
        ScanCode = DoingNumCode;
        DoingNumChars = false;
        DoingNumCode = 0;
        return true;
      }
      continue;
    }
    switch (key.wVirtualKeyCode) {
      case VK_SHIFT:
      case VK_CONTROL:
      case VK_MENU:
      case VK_CAPITAL:
      case VK_NUMLOCK:
      case VK_SCROLL: continue;
    }
    uint32_t state = key.dwControlKeyState;
    // ENHANCED_KEY lies above the low byte, so it is tested on the full state; the cast below
    // drops it. Right Alt is not in this mask.
    if (key.uChar == 0 || (state & (ENHANCED_KEY | LEFT_ALT_PRESSED))) {
      SpecialKey = true;
      ScanCode = RemapScanCode(static_cast<uint8_t>(key.wVirtualScanCode), static_cast<uint8_t>(state));
    } else if (key.uChar == 9 && (state & SHIFT_PRESSED)) {
      SpecialKey = true;
      ScanCode = 15;
    } else {
      SpecialKey = false;
      ScanCode = key.uChar;
    }
    uint8_t digit;
    if (!(state & (RIGHT_ALT_PRESSED | LEFT_ALT_PRESSED))) return true;
    if (!IsKeypadDigit(key.wVirtualScanCode, digit)) return true;
    DoingNumChars = true;
    // Alt with 6 then 5 makes 6, then 65, which Alt's release delivers. The cast keeps the number
    // modulo 256.
    DoingNumCode = static_cast<uint8_t>(DoingNumCode * 10 + digit);
    // The digit belongs to the number; left here, it would count as a pending key at the next
    // call.
    ScanCode = 0;
    SpecialKey = false;
  }
  return false;
}

uint8_t ReadKey() {
  while (!KeyPressed()) CrtDevice->Sleep(1);
  // A special key takes two calls: this one leaves ScanCode set, so the next returns the code.
  if (SpecialKey) {
    SpecialKey = false;
    return 0;
  }
  uint8_t key = ScanCode;
  ScanCode = 0;
  return key;
}

}  // namespace con
