// The main program's start-up as the benchmarks and tools replay it: the
// field cleared, the ship at 40/20, the squad placed by a fixed seed
// instead of the clock, so every run draws the same frames. (The game's
// own start-up stays written out in its main program, whose reports name
// it.) The pictures are read from the current directory.
#pragma once

#include <cstdint>

#include "console/crt.h"
#include "game/player.h"
#include "runtime/random.h"

inline void StartWithSeed(uint32_t seed) {
  Player.Frames.Release();
  Enemies.Release();
  con::ClrScr();
  con::TextColor(15);
  Lives = 10;
  Player.AddFrame("player_up.txt");
  Player.Y = 20;
  Player.X = 40;
  Player.Draw(false);
  CreateEnemies(10, 70, 40);
  rt::RandSeed = seed;
  for (TPlayer& enemy : Enemies) {
    enemy.Y = -rt::Random(40) - 1;
    enemy.X = rt::Random(70) - 5;
  }
  DrawEnemies(false);
}
