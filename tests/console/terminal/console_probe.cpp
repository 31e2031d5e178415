// The console layer on the real terminal, driven the way a game drives it;
// the argument picks the scene.
//   frame   redraws one frame every 60 ms, shows the key bytes it read on
//           row 4, ends on 'q' (exit 0) or 'f' (a fault: report and 217)
//   scroll  writes more lines than the window holds, then waits for 'q'
//   append  writes more lines than the window holds from where the cursor
//           is, without clearing, then waits for 'q'
//   busy    shows the key bytes it read on row 1, then is busy for 100 ms
//           without reading or waiting, again and again, until 'q'
//   flood   repaints every cell with a new character as fast as it can,
//           until 'q'; a terminal that stops reading soon holds it up
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/console_unit.h"
#include "console/crt.h"
#include "runtime/exceptions.h"
#include "runtime/program.h"

using namespace con;

namespace {

const char* scene = "frame";
// Unmapped, and not null, which a sanitizer would stop at first.
volatile uintptr_t unmapped_address = 16;

void Frame() {
  std::string keys;
  for (;;) {
    ClrScr();
    TextColor(4);
    Write("red");
    TextColor(15);
    GotoXY(1, 2);
    Write("white ", '\x80', '\x01', '\x1b', "[2J");
    GotoXY(1, 4);
    Write(keys);
    Delay(60);
    while (KeyPressed()) {
      uint8_t key = ReadKey();
      if (key == 'q') return;
      if (key == 'f') *reinterpret_cast<volatile int*>(unmapped_address) = 1;
      keys += std::to_string(key) + " ";
    }
  }
}

void Scroll() {
  ClrScr();
  uint32_t rows = WindMaxY - WindMinY + 1;
  for (uint32_t i = 1; i <= rows + 2; ++i) WriteLn("line ", static_cast<int>(i));
  for (;;) {
    Delay(60);
    if (KeyPressed() && ReadKey() == 'q') return;
  }
}

void Flood() {
  for (uint8_t frame = 0;; ++frame) {
    ClrScr();
    TextColor(static_cast<uint8_t>(1 + frame % 15));
    uint32_t cells = (WindMaxX - WindMinX + 1) * (WindMaxY - WindMinY + 1) - 1;
    for (uint32_t i = 0; i < cells; ++i) Write(static_cast<char>('a' + frame % 26));
    Delay(1);
    while (KeyPressed())
      if (ReadKey() == 'q') return;
  }
}

void Append() {
  uint32_t rows = WindMaxY - WindMinY + 1;
  for (uint32_t i = 1; i <= rows; ++i) WriteLn("line ", static_cast<int>(i));
  for (;;) {
    Delay(60);
    if (KeyPressed() && ReadKey() == 'q') return;
  }
}

void Busy() {
  std::string keys;
  for (;;) {
    while (KeyPressed()) {
      uint8_t key = ReadKey();
      if (key == 'q') return;
      keys += std::to_string(key) + " ";
    }
    ClrScr();
    Write(keys);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < until) {}
  }
}

void MainProgram() {
  if (std::strcmp(scene, "scroll") == 0) return Scroll();
  if (std::strcmp(scene, "flood") == 0) return Flood();
  if (std::strcmp(scene, "busy") == 0) return Busy();
  if (std::strcmp(scene, "append") == 0) return Append();
  Frame();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) scene = argv[1];
  rt::RunProgram({ConsoleUnit, rt::ExceptionUnit}, MainProgram);
}
