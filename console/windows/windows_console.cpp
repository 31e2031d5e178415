#include "console/windows/windows_console.h"

#include <windows.h>

namespace con {

namespace {

COORD Native(Coord c) { return COORD{c.X, c.Y}; }
SMALL_RECT Native(SmallRect r) { return SMALL_RECT{r.Left, r.Top, r.Right, r.Bottom}; }

// A byte as the system's ANSI code page maps it; no console call.
WCHAR Wide(uint8_t byte) {
  auto narrow = static_cast<CHAR>(byte);
  WCHAR wide = 0;
  if (MultiByteToWideChar(CP_ACP, 0, &narrow, 1, &wide, 1) != 1) wide = byte;
  return wide;
}

}  // namespace

void WindowsConsole::Start() {
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  GetNumberOfInputEvents();
}

void WindowsConsole::GetScreenBufferInfo(ScreenBufferInfo& info) {
  CONSOLE_SCREEN_BUFFER_INFO native{};
  ++calls_;
  if (!GetConsoleScreenBufferInfo(output_, &native)) return;
  info.dwSize = Coord{native.dwSize.X, native.dwSize.Y};
  info.dwCursorPosition = Coord{native.dwCursorPosition.X, native.dwCursorPosition.Y};
  info.wAttributes = native.wAttributes;
  info.srWindow = SmallRect{native.srWindow.Left, native.srWindow.Top, native.srWindow.Right, native.srWindow.Bottom};
}

void WindowsConsole::SetCursorPosition(Coord position) {
  ++calls_;
  SetConsoleCursorPosition(output_, Native(position));
}

void WindowsConsole::FillAttribute(uint16_t attribute, uint32_t length, Coord start) {
  DWORD written;
  ++calls_;
  FillConsoleOutputAttribute(output_, attribute, length, Native(start), &written);
}

void WindowsConsole::FillCharacter(uint8_t character, uint32_t length, Coord start) {
  DWORD written;
  ++calls_;
  FillConsoleOutputCharacterW(output_, Wide(character), length, Native(start), &written);
}

void WindowsConsole::WriteCell(uint8_t character, uint16_t attribute, Coord at) {
  CHAR_INFO cell{};
  cell.Char.UnicodeChar = Wide(character);
  cell.Attributes = attribute;
  SMALL_RECT region{at.X, at.Y, at.X, at.Y};
  ++calls_;
  WriteConsoleOutputW(output_, &cell, COORD{1, 1}, COORD{0, 0}, &region);
}

void WindowsConsole::Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) {
  SMALL_RECT native_source = Native(source), native_clip = Native(clip);
  CHAR_INFO native_fill{};
  native_fill.Char.UnicodeChar = Wide(fill.Char);
  native_fill.Attributes = fill.Attributes;
  ++calls_;
  ScrollConsoleScreenBufferW(output_, &native_source, &native_clip, Native(destination), &native_fill);
}

uint32_t WindowsConsole::GetNumberOfInputEvents() {
  INPUT_RECORD first;
  DWORD peeked = 0;
  calls_ += 2;
  PeekConsoleInputA(input_, &first, 1, &peeked);
  DWORD count = 0;
  if (!GetNumberOfConsoleInputEvents(input_, &count)) return 0;
  return count;
}

bool WindowsConsole::ReadInput(InputRecord& record) {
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

void WindowsConsole::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace con
