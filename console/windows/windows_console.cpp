#include "console/windows/windows_console.h"

#include <windows.h>

#include <memory>

namespace con {

int64_t WindowsConsole::TickMs() { return static_cast<int64_t>(GetTickCount64()); }

void WindowsConsole::Start() {
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  PollInput();
  CONSOLE_SCREEN_BUFFER_INFO native{};
  ++calls_;
  if (!GetConsoleScreenBufferInfo(output_, &native) || native.dwSize.X <= 0 || native.dwSize.Y <= 0) return;
  auto screen = std::make_unique<MemoryConsole>(
      native.dwSize.X, native.dwSize.Y,
      SmallRect{native.srWindow.Left, native.srWindow.Top, native.srWindow.Right, native.srWindow.Bottom},
      native.wAttributes);
  presenter_.Start(output_, *screen, Coord{native.dwCursorPosition.X, native.dwCursorPosition.Y});
  SetScreen(std::move(screen));
}

uint32_t WindowsConsole::PollInput() {
  INPUT_RECORD first;
  DWORD peeked = 0;
  calls_ += 2;
  PeekConsoleInputA(input_, &first, 1, &peeked);
  DWORD count = 0;
  if (!GetNumberOfConsoleInputEvents(input_, &count)) return 0;
  return count;
}

bool WindowsConsole::TakeInput(InputRecord& record) {
  INPUT_RECORD native{};
  DWORD read = 0;
  ++calls_;
  if (!ReadConsoleInputA(input_, &native, 1, &read) || read == 0) return false;
  record = InputRecord{};
  record.EventType = native.EventType;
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

void WindowsConsole::WaitFor(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace con
