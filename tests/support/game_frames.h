// The game's own frames: ticks of play from a fixed seed (the ship moving
// and firing: right, fire, left, fire, up, fire, down, fire, 25 ticks
// each), a copy of the console at every tick's delay, which is where the
// terminal is brought up to date. The pictures are read from `data_dir`.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "console/crt.h"
#include "console/memory_console.h"
#include "game/player.h"
#include "game/tick.h"
#include "tests/support/seeded_start.h"

namespace game_frames {

constexpr uint16_t Own = 0x07;

class RecordingConsole : public con::MemoryConsole {
 public:
  RecordingConsole(int width, int height) : MemoryConsole(width, height, Own) {}
  void Sleep(uint32_t) override { frames.push_back(*this); }
  std::vector<con::MemoryConsole> frames;
};

inline uint8_t KeyAt(int tick) {
  static constexpr uint8_t Keys[] = {RIGHT, ' ', LEFT, ' ', UP, ' ', DOWN, ' '};
  return Keys[tick / 25 % 8];
}

inline std::vector<con::MemoryConsole> Record(const char* data_dir, int width, int height, int ticks) {
  if (chdir(data_dir) != 0) std::abort();
  RecordingConsole console(width, height);
  con::CrtStartUp(console);
  StartWithSeed(20261212);
  for (int tick = 0; tick < ticks; ++tick) {
    con::Delay(60);
    C = KeyAt(tick);
    PlayTick();
    Lives = 10;  // no run ends
  }
  return std::move(console.frames);
}

}  // namespace game_frames
