// One tick of the game's main program, all but its 60 ms delay, as the
// benchmarks run it: the lives are topped up so that no run ends.
#pragma once

#include "console/crt.h"
#include "game/player.h"

inline void GameTick() {
  con::ClrScr();
  con::TextColor(4);
  con::GotoXY(0, 0);
  con::Write(Lives);
  con::TextColor(15);
  Player.OnKeyPress(C);
  Player.Draw(false);
  ProceedEnemies();
  DrawEnemies(false);
  Lives = 10;
}
