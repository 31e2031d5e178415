// The game's tick on the Windows console, through the console layer as the
// game runs it, on three devices side by side in one run: the console
// device as it is (an in-memory console presented by frames), as it was
// before frames (bench/windows/cell_console.h: one call per drawn cell's
// character and attribute) and as the layer first drove it
// (bench/windows/classic_console.h). For each: console calls (each a round
// trip to the console host) for one drawn cell and for a clear, each
// followed by a presentation where the device has frames; the process's
// CPU time and the wall time per tick without the delay; and, over 30
// ticks with the game's 60 ms delay (the game's own pace), the console
// calls per tick and the median period.
//
// It draws on the console itself, so it needs one: run it as
// build-win/in_console build-win/bench/console_tick_bench.exe [ticks]; it
// refuses to report without a console. (Google Benchmark has no mingw-w64
// build to link; this reports the same figures by hand.)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "bench/windows/cell_console.h"
#include "bench/windows/classic_console.h"
#include "console/crt.h"
#include "console/windows/windows_console.h"
#include "game/player.h"
#include "game/tick.h"
#include "runtime/random.h"

namespace {

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](FILETIME t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
  };
  return seconds(kernel) + seconds(user);
}

double WallSeconds() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

HANDLE OpenConsole(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

// The field as the game starts it, the same for every device.
struct Field {
  int16_t X[10], Y[10];
};
Field start_field;

void SetUpField() {
  rt::RandSeed = 20261212;
  for (int i = 0; i < 10; ++i) {
    Enemies[i].X = start_field.X[i];
    Enemies[i].Y = start_field.Y[i];
  }
  Player.X = 40;
  Player.Y = 20;
  C = 0;
  Lives = 10;
}

void Tick() {
  PlayTick();
  Lives = 10;  // no run ends
}

// What was drawn, on the screen: a device with frames presents it.
template <typename Device>
void Show(Device& device) {
  if constexpr (std::is_base_of_v<con::FramedConsole, Device>) device.Present();
}

template <typename Device>
void Measure(const char* name, Device& device, int ticks) {
  con::CrtStartUp(device);
  SetUpField();
  Show(device);
  uint64_t before = device.ConsoleCalls();
  con::GotoXY(5, 5);
  con::Write('x');
  Show(device);
  uint64_t cell = device.ConsoleCalls() - before;
  before = device.ConsoleCalls();
  con::ClrScr();
  Show(device);
  uint64_t clear = device.ConsoleCalls() - before;
  for (int i = 0; i < 50; ++i) Tick();  // the squad on the screen

  before = device.ConsoleCalls();
  double cpu = CpuSeconds(), wall = WallSeconds();
  for (int i = 0; i < ticks; ++i) Tick();
  cpu = CpuSeconds() - cpu;
  wall = WallSeconds() - wall;

  std::vector<double> periods;
  before = device.ConsoleCalls();
  double last = WallSeconds();
  for (int i = 0; i < 30; ++i) {
    con::Delay(60);
    Tick();
    double now = WallSeconds();
    periods.push_back((now - last) * 1e3);
    last = now;
  }
  double calls = static_cast<double>(device.ConsoleCalls() - before) / 30;
  std::sort(periods.begin(), periods.end());
  std::fprintf(stderr, "%-9s %9llu %9llu %11.0f %12.2f %12.2f %14.1f\n", name, static_cast<unsigned long long>(cell),
               static_cast<unsigned long long>(clear), calls, cpu * 1e3 / ticks, wall * 1e3 / ticks, periods[15]);
}

}  // namespace

int main(int argc, char** argv) {
  int ticks = argc > 1 ? std::atoi(argv[1]) : 100;
  if (!SetCurrentDirectoryA(DATA_DIR)) return 1;
  // The console itself, whatever the standard handles were given.
  HANDLE output = OpenConsole("CONOUT$"), input = OpenConsole("CONIN$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(output, &info)) {
    std::fprintf(stderr, "console_tick_bench: no console to draw on; run it as build-win/in_console %s\n", argv[0]);
    return 2;
  }
  SetStdHandle(STD_OUTPUT_HANDLE, output);
  SetStdHandle(STD_INPUT_HANDLE, input);
  // The game's field: a window of 80 by 50, as wide as its buffer (the
  // window first made small enough for any buffer).
  SMALL_RECT corner{0, 0, 0, 0}, field{0, 0, 79, 49};
  SetConsoleWindowInfo(output, TRUE, &corner);
  SetConsoleScreenBufferSize(output, COORD{80, 50});
  SetConsoleWindowInfo(output, TRUE, &field);
  GetConsoleScreenBufferInfo(output, &info);

  static con::WindowsConsole device;
  device.Start();
  con::CrtStartUp(device);
  Player.AddFrame("player_up.txt");
  CreateEnemies(10, 70, 40);
  rt::RandSeed = 20261212;
  for (int i = 0; i < 10; ++i) {
    start_field.X[i] = static_cast<int16_t>(rt::Random(70).Value() - 5);
    start_field.Y[i] = static_cast<int16_t>(-rt::Random(40).Value() - 1);
  }

  static CellConsole cells;
  cells.Start();
  static ClassicWindowsConsole classic;
  std::fprintf(stderr, "console %dx%d, %d ticks each\n", info.srWindow.Right - info.srWindow.Left + 1,
               info.srWindow.Bottom - info.srWindow.Top + 1, ticks);
  std::fprintf(stderr, "%-9s %9s %9s %11s %12s %12s %14s\n", "device", "calls/cell", "calls/clr", "calls/tick",
               "cpu ms/tick", "wall ms/tick", "period ms (60)");
  for (int round = 0; round < 2; ++round) {
    device.Start();  // what the other devices drew, read back
    Measure("frames", device, ticks);
    Measure("cells", cells, ticks);
    Measure("classic", classic, ticks);
  }
  return 0;
}
