/*
 * Counts the records waiting in a console input queue and takes them off one at a time, copied
 * field by field into the layer's own record.
 */
#include "console/windows/console_input.h"

#include <windows.h>

namespace con {

uint32_t QueuedInputRecords(void* input) {
  INPUT_RECORD first;
  DWORD peeked = 0;
  PeekConsoleInputA(input, &first, 1, &peeked);
  DWORD count = 0;
  if (!GetNumberOfConsoleInputEvents(input, &count)) return 0;
  return count;
}

bool ReadInputRecord(void* input, InputRecord& record) {
  INPUT_RECORD native{};
  DWORD read = 0;
  // ReadConsoleInputA blocks while the queue is empty, so a caller that must not wait asks for the
  // count first.
  if (!ReadConsoleInputA(input, &native, 1, &read) || read == 0) return false;
  record = InputRecord{};
  record.EventType = native.EventType;
  // Other events leave the queue as well, but pass on only their type.
  if (native.EventType != KEY_EVENT) return true;
  const KEY_EVENT_RECORD& key = native.Event.KeyEvent;
  record.KeyEvent.bKeyDown = key.bKeyDown != FALSE;
  record.KeyEvent.wRepeatCount = key.wRepeatCount;
  record.KeyEvent.wVirtualKeyCode = key.wVirtualKeyCode;
  record.KeyEvent.wVirtualScanCode = key.wVirtualScanCode;
  record.KeyEvent.uChar = static_cast<uint8_t>(key.uChar.AsciiChar);
  record.KeyEvent.dwControlKeyState = key.dwControlKeyState;
  if (key.wVirtualKeyCode == VK_ESCAPE && record.KeyEvent.uChar == 0) record.KeyEvent.uChar = 27;
  return true;
}

}  // namespace con
