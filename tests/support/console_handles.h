// The Windows tests' way into the console they run in: its own handles
// (this program's standard handles may be files), inheritable so a program
// started in the console can be given them, and keys typed into its input
// queue as the console queues them.
#pragma once

#include <windows.h>

// "CONIN$" or "CONOUT$".
inline HANDLE OpenConsole(const char* name) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                     nullptr);
}

// A key as the console queues it: a press and its release.
struct ConsoleKey {
  WORD Vk, Scan;
  char Char;
  DWORD State;
};

inline void TypeKey(HANDLE input, const ConsoleKey& key) {
  INPUT_RECORD records[2] = {};
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
    event.bKeyDown = i == 0;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = key.Vk;
    event.wVirtualScanCode = key.Scan;
    event.uChar.AsciiChar = key.Char;
    event.dwControlKeyState = key.State;
  }
  DWORD written = 0;
  WriteConsoleInputA(input, records, 2, &written);
}
