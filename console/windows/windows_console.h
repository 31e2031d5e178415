// The console on Windows: every device operation is one console call of
// the same name (SetConsoleCursorPosition, WriteConsoleOutputCharacterA,
// ...), on the standard handles. The console keeps
// the cells, the cursor and the key queue; nothing is kept here.
//
// Two things Wine's console (an independent implementation of this API)
// does differently, and what is done about them, both harmless on Windows:
// it reads the terminal only when the program looks into the input queue,
// so counting the queued events first peeks at it (a zero wait on the
// handle is not enough for Wine 8.0); and
// it gives a typed Escape the character 0, which the layer would take for
// a special key, so an Escape key record without a character gets 27.
#pragma once

#include "console/console_device.h"

namespace con {

class WindowsConsole : public ConsoleDevice {
 public:
  void GetScreenBufferInfo(ScreenBufferInfo& info) override;
  void SetCursorPosition(Coord position) override;
  void FillAttribute(uint16_t attribute, uint32_t length, Coord start) override;
  void FillCharacter(uint8_t character, uint32_t length, Coord start) override;
  void WriteCharacter(uint8_t character, Coord at) override;
  void WriteAttribute(uint16_t attribute, Coord at) override;
  void Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) override;
  uint32_t GetOutputCP() override;
  void SetOutputCP(uint32_t code_page) override;
  uint32_t GetACP() override;
  uint32_t GetNumberOfInputEvents() override;
  bool ReadInput(InputRecord& record) override;
  void Sleep(uint32_t milliseconds) override;
};

}  // namespace con
