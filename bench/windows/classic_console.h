// The console device as the console layer first drove it, kept to measure
// against: the standard handle fetched for every operation, each byte
// written with two A calls (character, then attribute) inside a switch of
// the console's output code page to the system's ANSI one and back, fills
// through the A call, and a clear one row at a time. Only the benchmark
// uses it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "console/console_device.h"

class ClassicWindowsConsole : public con::ConsoleDevice {
 public:
  void GetScreenBufferInfo(con::ScreenBufferInfo& info) override {
    CONSOLE_SCREEN_BUFFER_INFO native{};
    ++calls_;
    if (!GetConsoleScreenBufferInfo(Out(), &native)) return;
    info.dwSize = con::Coord{native.dwSize.X, native.dwSize.Y};
    info.dwCursorPosition = con::Coord{native.dwCursorPosition.X, native.dwCursorPosition.Y};
    info.wAttributes = native.wAttributes;
    info.srWindow =
        con::SmallRect{native.srWindow.Left, native.srWindow.Top, native.srWindow.Right, native.srWindow.Bottom};
    width_ = native.dwSize.X;
  }
  void SetCursorPosition(con::Coord position) override {
    ++calls_;
    SetConsoleCursorPosition(Out(), COORD{position.X, position.Y});
  }
  // Row by row, as the clear was: a run longer than a row is cut at the
  // buffer's right edge.
  void FillAttribute(uint16_t attribute, uint32_t length, con::Coord start) override {
    ForEachRow(length, start, [&](DWORD run, COORD at) {
      DWORD done;
      FillConsoleOutputAttribute(Out(), attribute, run, at, &done);
    });
  }
  void FillCharacter(uint8_t character, uint32_t length, con::Coord start) override {
    ForEachRow(length, start, [&](DWORD run, COORD at) {
      DWORD done;
      FillConsoleOutputCharacterA(Out(), static_cast<CHAR>(character), run, at, &done);
    });
  }
  void WriteCell(uint8_t character, uint16_t attribute, con::Coord at) override {
    calls_ += 5;
    UINT own = GetConsoleOutputCP();
    SetConsoleOutputCP(GetACP());
    DWORD done;
    auto text = static_cast<CHAR>(character);
    WriteConsoleOutputCharacterA(Out(), &text, 1, COORD{at.X, at.Y}, &done);
    WORD native = attribute;
    WriteConsoleOutputAttribute(Out(), &native, 1, COORD{at.X, at.Y}, &done);
    SetConsoleOutputCP(own);
  }
  void Scroll(con::SmallRect source, con::SmallRect clip, con::Coord destination, con::CharInfo fill) override {
    SMALL_RECT native_source{source.Left, source.Top, source.Right, source.Bottom};
    SMALL_RECT native_clip{clip.Left, clip.Top, clip.Right, clip.Bottom};
    CHAR_INFO native_fill{};
    native_fill.Char.AsciiChar = static_cast<CHAR>(fill.Char);
    native_fill.Attributes = fill.Attributes;
    ++calls_;
    ScrollConsoleScreenBufferA(Out(), &native_source, &native_clip, COORD{destination.X, destination.Y}, &native_fill);
  }
  uint32_t GetNumberOfInputEvents() override {
    DWORD count = 0;
    calls_ += 2;
    INPUT_RECORD first;
    DWORD peeked = 0;
    PeekConsoleInputA(GetStdHandle(STD_INPUT_HANDLE), &first, 1, &peeked);
    GetNumberOfConsoleInputEvents(GetStdHandle(STD_INPUT_HANDLE), &count);
    return count;
  }
  bool ReadInput(con::InputRecord&) override { return false; }
  void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }

  uint64_t ConsoleCalls() const { return calls_; }

 private:
  static HANDLE Out() { return GetStdHandle(STD_OUTPUT_HANDLE); }

  template <typename Fill>
  void ForEachRow(uint32_t length, con::Coord start, Fill fill) {
    int x = start.X, y = start.Y;
    while (length > 0) {
      uint32_t run = width_ > x ? static_cast<uint32_t>(width_ - x) : length;
      if (run > length) run = length;
      ++calls_;
      fill(static_cast<DWORD>(run), COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)});
      length -= run;
      x = 0;
      ++y;
    }
  }

  uint64_t calls_ = 0;
  int width_ = 0;
};
