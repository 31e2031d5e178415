// The game's tick on the Windows console: everything but the 60 ms delay,
// on the process's own console through the console layer, as the game
// runs it. Prints the process's CPU time and the wall time per tick.
// (Google Benchmark has no mingw-w64 build to link; this reports the same
// figures by hand.) Run it in a console: build-win/in_console <this>.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "console/crt.h"
#include "console/windows/windows_console.h"
#include "game/player.h"
#include "game/tick.h"

namespace {

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](FILETIME t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
  };
  return seconds(kernel) + seconds(user);
}

}  // namespace

int main(int argc, char** argv) {
  int ticks = argc > 1 ? std::atoi(argv[1]) : 200;
  if (!SetCurrentDirectoryA(DATA_DIR)) return 1;
  static con::WindowsConsole console;
  con::CrtStartUp(console);
  Player.AddFrame("player_up.txt");
  Player.X = 40;
  Player.Y = 20;
  CreateEnemies(10, 70, 40);
  Lives = 10;
  // The lives are topped up after every tick, so no run ends.
  for (int i = 0; i < 50; ++i) {  // the squad on the screen
    PlayTick();
    Lives = 10;
  }
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  double cpu = CpuSeconds();
  QueryPerformanceCounter(&start);
  for (int i = 0; i < ticks; ++i) {
    PlayTick();
    Lives = 10;
  }
  QueryPerformanceCounter(&end);
  cpu = CpuSeconds() - cpu;
  double wall = static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  std::fprintf(stderr, "ticks %d: cpu %.3f ms/tick, wall %.3f ms/tick\n", ticks, cpu * 1e3 / ticks, wall * 1e3 / ticks);
  return 0;
}
