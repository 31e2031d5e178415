// The console on Windows: the device operations on the process's own
// console, through the standard handles (fetched once, at Start). The
// console keeps the cells, the cursor and the key queue; nothing else is
// kept here but the count of console calls made.
//
// A cell is written with its character and attribute in one call
// (WriteConsoleOutputW), its byte converted to UTF-16 by the system's ANSI
// code page in the program: the character shows as that code page maps
// the byte, and the console's own output code page is never switched (a
// switch would cost two calls per write and change it, for that moment,
// under every other program attached to the console). Each console call
// is a round trip to the console's host, which is what a frame costs.
//
// Two things Wine's console (an independent implementation of this API)
// does differently, and what is done about them, both harmless on Windows:
// it reads the terminal only when the program looks into the input queue,
// so Start looks once, before anything is drawn, and counting the queued
// events first peeks at it (a zero wait on the handle is not enough for
// Wine 8.0); and it gives a typed Escape the character 0, which the layer
// would take for a special key, so an Escape key record without a
// character gets 27.
#pragma once

#include <cstdint>

#include "console/console_device.h"

namespace con {

class WindowsConsole : public ConsoleDevice {
 public:
  // Takes the standard handles and looks into the input queue once.
  void Start();

  void GetScreenBufferInfo(ScreenBufferInfo& info) override;
  void SetCursorPosition(Coord position) override;
  void FillAttribute(uint16_t attribute, uint32_t length, Coord start) override;
  void FillCharacter(uint8_t character, uint32_t length, Coord start) override;
  void WriteCell(uint8_t character, uint16_t attribute, Coord at) override;
  void Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) override;
  uint32_t GetNumberOfInputEvents() override;
  bool ReadInput(InputRecord& record) override;
  void Sleep(uint32_t milliseconds) override;

  // The console calls made so far, each a round trip to the console host.
  uint64_t ConsoleCalls() const { return calls_; }

 private:
  void* output_ = nullptr;  // HANDLEs
  void* input_ = nullptr;
  uint64_t calls_ = 0;
};

}  // namespace con
