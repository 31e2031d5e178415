// The game's own frames: ticks of play from a fixed seed and a fixed path
// of keys, a copy of the console at every tick's delay, which is where the
// terminal is brought up to date. The pictures are read from `data_dir`.
//
// Several plays, so what is measured on them is not tuned to one: the
// ship weaving (right, fire, left, fire, up, fire, down, fire, 25 ticks
// each), climbing, firing, crossing the field, standing still, and a play
// that runs out of lives and ends on "Game Over!".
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

struct Play {
  const char* Name;
  uint32_t Seed;
  uint8_t (*KeyAt)(int tick);
  bool EndsInGameOver;  // lives are lost for good; otherwise they never run out
};

inline const Play Plays[] = {
    {"weaving", 20261212,
     [](int tick) -> uint8_t {
       static constexpr uint8_t Keys[] = {RIGHT, ' ', LEFT, ' ', UP, ' ', DOWN, ' '};
       return Keys[tick / 25 % 8];
     },
     false},
    {"climbing", 7, [](int tick) -> uint8_t { return tick % 40 < 30   ? UP
                                                     : tick % 40 < 35 ? ' '
                                                                      : DOWN; }, false},
    {"firing", 42, [](int tick) -> uint8_t { return tick % 60 < 50    ? ' '
                                                    : tick % 120 < 60 ? LEFT
                                                                      : RIGHT; }, false},
    {"crossing", 99, [](int tick) -> uint8_t { return tick % 160 < 80 ? LEFT : RIGHT; }, false},
    {"standing still", 1234, [](int) -> uint8_t { return 0; }, false},
    {"game over", 5, [](int tick) -> uint8_t { return tick % 50 < 25 ? LEFT : RIGHT; }, true},
};

// Whether the next tick may cost the ship a life, by the game's own rule
// (ProceedEnemies), the ship moved a cell any way first.
inline bool LifeMayBeLostNext() {
  for (const TPlayer& enemy : Enemies)
    if (enemy.X < Player.X + 1 && Player.X - 1 < enemy.X + enemy.Frames[0].Width &&
        std::abs(static_cast<int>(enemy.Y + 1 - Player.Y)) <= 1)
      return true;
  return false;
}

inline std::vector<con::MemoryConsole> Record(const char* data_dir, int width, int height, int ticks,
                                              const Play& play = Plays[0]) {
  if (chdir(data_dir) != 0) std::abort();
  RecordingConsole console(width, height);
  con::CrtStartUp(console);
  StartWithSeed(play.Seed);
  for (int tick = 0; tick < ticks; ++tick) {
    con::Delay(60);
    C = play.KeyAt(tick);
    if (play.EndsInGameOver && Lives == 0 && LifeMayBeLostNext()) {
      // The game's end, as the game draws it before it stops.
      con::ClrScr();
      con::WriteLn("Game Over!");
      con::Delay(60);
      break;
    }
    PlayTick();
    if (!play.EndsInGameOver) Lives = 10;  // no run ends
  }
  return std::move(console.frames);
}

}  // namespace game_frames
