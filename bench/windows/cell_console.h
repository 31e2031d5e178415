// The Windows console device as it was before frames, kept to measure
// against: it writes through to the console at every operation, one call
// per drawn cell's character and attribute (converted by the ANSI code
// page in the program), the handles fetched once, a clear in a fill of
// each. Only the benchmark uses it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "console/console_device.h"
#include "console/windows/console_input.h"

// Start must come before the console operations, since both handles are null until then. The
// handles are the process's standard ones and are not closed here. calls_ goes up before each
// console call, so a failed call counts as well.
class CellConsole : public con::ConsoleDevice {
 public:
  void Start();

  void GetScreenBufferInfo(con::ScreenBufferInfo& info) override;
  void SetCursorPosition(con::Coord position) override;
  void FillAttribute(uint16_t attribute, uint32_t length, con::Coord start) override;
  void FillCharacter(uint8_t character, uint32_t length, con::Coord start) override;
  void WriteCell(uint8_t character, uint16_t attribute, con::Coord at) override;
  void Scroll(con::SmallRect source, con::SmallRect clip, con::Coord destination, con::CharInfo fill) override;
  uint32_t GetNumberOfInputEvents() override;
  bool ReadInput(con::InputRecord& record) override;
  void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }

  uint64_t ConsoleCalls() const { return calls_; }

 private:
  HANDLE output_ = nullptr;
  HANDLE input_ = nullptr;
  uint64_t calls_ = 0;
};

namespace cell_console {
inline COORD Native(con::Coord c) { return COORD{c.X, c.Y}; }
inline SMALL_RECT Native(con::SmallRect r) { return SMALL_RECT{r.Left, r.Top, r.Right, r.Bottom}; }

// A byte as the system's ANSI code page maps it; no console call.
inline WCHAR Wide(uint8_t byte) {
  // The cast keeps the bits, so bytes from 128 up reach the conversion unchanged; under
  // Windows-1252, 0x80 becomes U+20AC.
  auto narrow = static_cast<CHAR>(byte);
  WCHAR wide = 0;
  // Unless exactly one character comes out, the byte's own value is used as the character.
  if (MultiByteToWideChar(CP_ACP, 0, &narrow, 1, &wide, 1) != 1) wide = byte;
  return wide;
}

}  // namespace cell_console

inline void CellConsole::Start() {
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  // The count is dropped, but this query already adds two to calls_, so a caller has to compare
  // two readings of ConsoleCalls.
  GetNumberOfInputEvents();
}

inline void CellConsole::GetScreenBufferInfo(con::ScreenBufferInfo& info) {
  CONSOLE_SCREEN_BUFFER_INFO native{};
  ++calls_;
  // On failure info stays as the caller filled it, which is what ConsoleDevice promises.
  if (!GetConsoleScreenBufferInfo(output_, &native)) return;
  info.dwSize = con::Coord{native.dwSize.X, native.dwSize.Y};
  info.dwCursorPosition = con::Coord{native.dwCursorPosition.X, native.dwCursorPosition.Y};
  info.wAttributes = native.wAttributes;
  info.srWindow =
      con::SmallRect{native.srWindow.Left, native.srWindow.Top, native.srWindow.Right, native.srWindow.Bottom};
}

inline void CellConsole::SetCursorPosition(con::Coord position) {
  ++calls_;
  SetConsoleCursorPosition(output_, cell_console::Native(position));
}

inline void CellConsole::FillAttribute(uint16_t attribute, uint32_t length, con::Coord start) {
  DWORD written;
  ++calls_;
  FillConsoleOutputAttribute(output_, attribute, length, cell_console::Native(start), &written);
}

inline void CellConsole::FillCharacter(uint8_t character, uint32_t length, con::Coord start) {
  DWORD written;
  ++calls_;
  FillConsoleOutputCharacterW(output_, cell_console::Wide(character), length, cell_console::Native(start), &written);
}

inline void CellConsole::WriteCell(uint8_t character, uint16_t attribute, con::Coord at) {
  CHAR_INFO cell{};
  cell.Char.UnicodeChar = cell_console::Wide(character);
  cell.Attributes = attribute;
  // Both corners are the same cell, so the one-cell buffer lands there with character and
  // attribute in a single call. The variable cannot be const because the API writes back the
  // rectangle it used.
  SMALL_RECT region{at.X, at.Y, at.X, at.Y};
  ++calls_;
  WriteConsoleOutputW(output_, &cell, COORD{1, 1}, COORD{0, 0}, &region);
}

inline void CellConsole::Scroll(con::SmallRect source, con::SmallRect clip, con::Coord destination,
                                con::CharInfo fill) {
  // The API takes the rectangles and the fill by pointer, so native copies are built first; the
  // clip limits which cells change.
  SMALL_RECT native_source = cell_console::Native(source), native_clip = cell_console::Native(clip);
  CHAR_INFO native_fill{};
  native_fill.Char.UnicodeChar = cell_console::Wide(fill.Char);
  native_fill.Attributes = fill.Attributes;
  ++calls_;
  ScrollConsoleScreenBufferW(output_, &native_source, &native_clip, cell_console::Native(destination), &native_fill);
}

inline uint32_t CellConsole::GetNumberOfInputEvents() {
  // Counted as two calls, like the peek and count in ClassicWindowsConsole.
  calls_ += 2;
  return con::QueuedInputRecords(input_);
}

inline bool CellConsole::ReadInput(con::InputRecord& record) {
  // Counted even when no record is returned.
  ++calls_;
  return con::ReadInputRecord(input_, record);
}
