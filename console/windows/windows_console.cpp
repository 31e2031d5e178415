#include "console/windows/windows_console.h"

#include <windows.h>

namespace con {

namespace {

HANDLE Output() { return GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE Input() { return GetStdHandle(STD_INPUT_HANDLE); }

COORD Native(Coord c) { return COORD{c.X, c.Y}; }
SMALL_RECT Native(SmallRect r) { return SMALL_RECT{r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

void WindowsConsole::GetScreenBufferInfo(ScreenBufferInfo& info) {
  CONSOLE_SCREEN_BUFFER_INFO native{};
  if (!GetConsoleScreenBufferInfo(Output(), &native)) return;
  info.dwSize = Coord{native.dwSize.X, native.dwSize.Y};
  info.dwCursorPosition = Coord{native.dwCursorPosition.X, native.dwCursorPosition.Y};
  info.wAttributes = native.wAttributes;
  info.srWindow = SmallRect{native.srWindow.Left, native.srWindow.Top, native.srWindow.Right, native.srWindow.Bottom};
}

void WindowsConsole::SetCursorPosition(Coord position) { SetConsoleCursorPosition(Output(), Native(position)); }

void WindowsConsole::FillAttribute(uint16_t attribute, uint32_t length, Coord start) {
  DWORD written;
  FillConsoleOutputAttribute(Output(), attribute, length, Native(start), &written);
}

void WindowsConsole::FillCharacter(uint8_t character, uint32_t length, Coord start) {
  DWORD written;
  FillConsoleOutputCharacterA(Output(), static_cast<CHAR>(character), length, Native(start), &written);
}

void WindowsConsole::WriteCharacter(uint8_t character, Coord at) {
  DWORD written;
  auto text = static_cast<CHAR>(character);
  WriteConsoleOutputCharacterA(Output(), &text, 1, Native(at), &written);
}

void WindowsConsole::WriteAttribute(uint16_t attribute, Coord at) {
  DWORD written;
  WORD native = attribute;
  WriteConsoleOutputAttribute(Output(), &native, 1, Native(at), &written);
}

void WindowsConsole::Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) {
  SMALL_RECT native_source = Native(source), native_clip = Native(clip);
  CHAR_INFO native_fill{};
  native_fill.Char.AsciiChar = static_cast<CHAR>(fill.Char);
  native_fill.Attributes = fill.Attributes;
  ScrollConsoleScreenBufferA(Output(), &native_source, &native_clip, Native(destination), &native_fill);
}

uint32_t WindowsConsole::GetOutputCP() { return GetConsoleOutputCP(); }
void WindowsConsole::SetOutputCP(uint32_t code_page) { SetConsoleOutputCP(code_page); }
uint32_t WindowsConsole::GetACP() { return ::GetACP(); }

uint32_t WindowsConsole::GetNumberOfInputEvents() {
  HANDLE input = Input();
  INPUT_RECORD first;
  DWORD peeked = 0;
  PeekConsoleInputA(input, &first, 1, &peeked);
  DWORD count = 0;
  if (!GetNumberOfConsoleInputEvents(input, &count)) return 0;
  return count;
}

bool WindowsConsole::ReadInput(InputRecord& record) {
  INPUT_RECORD native{};
  DWORD read = 0;
  if (!ReadConsoleInputA(Input(), &native, 1, &read) || read == 0) return false;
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
