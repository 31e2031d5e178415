// One tick of the game after its delay and its key: the field drawn anew,
// the ship moved by the last key, the squad one row down.
//
// The main program runs it every 60 ms, and the benchmarks run it as the
// game does. It is inlined into its caller, so a fatal report from inside
// a tick lists the same callers as the main program's own statements
// (addr2line -i shows the tick inside the main program).
#pragma once

#include "console/crt.h"
#include "game/player.h"

[[gnu::always_inline]] inline void PlayTick() {
  con::ClrScr();
  con::TextColor(4);
  con::GotoXY(0, 0);  // outside the window: the counter lands where ClrScr left the cursor
  con::Write(Lives);
  con::TextColor(15);
  Player.OnKeyPress(C);
  Player.Draw(false);
  ProceedEnemies();
  DrawEnemies(false);
}
