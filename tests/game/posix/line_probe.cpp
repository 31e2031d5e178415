// The game's own loop and tick, from a fixed seed, that also writes on the
// row below the field when its frame was made, the tick's number and the
// last key read ("t=12345 n=17 c=77"), so a test at the far end of a line
// knows how far behind the game the screen is. The lives never run out;
// Escape ends it with "END" written in the same place.
#include <time.h>

#include <cstdint>
#include <string>

#include "console/console_unit.h"
#include "console/crt.h"
#include "game/player.h"
#include "game/tick.h"
#include "runtime/exceptions.h"
#include "runtime/program.h"
#include "tests/support/seeded_start.h"

using namespace con;

namespace {

constexpr uint8_t StampRow = 46;

int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void Stamp(const std::string& text) {
  TextColor(15);
  GotoXY(1, StampRow);
  Write(text);
}

void MainProgram() {
  StartWithSeed(7);
  for (int tick = 1;; ++tick) {
    Delay(60);
    if (KeyPressed()) C = ReadKey();
    Lives = 10;
    PlayTick();
    if (C == 27) break;
    Stamp("t=" + std::to_string(NowMs()) + " n=" + std::to_string(tick) + " c=" + std::to_string(C));
  }
  Stamp("END" + std::string(37, ' '));
}

void ReleaseGlobals() {
  Player.Frames.Release();
  Enemies.Release();
}

void StartGlobals() {}

}  // namespace

int main() { rt::RunProgram({ConsoleUnit, rt::ExceptionUnit, {"Globals", StartGlobals, ReleaseGlobals}}, MainProgram); }
