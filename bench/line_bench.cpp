// The game over slow and far lines, as a player at the far end sees it:
// the game's loop with a clock on its last row (the line probe) on a
// pseudo-terminal behind an emulated line, in front of a terminal
// (libvterm) that answers questions when they reach it; beside it the same
// loop drawn by ncurses through the same line. Per line and program: how
// far behind the game the screen is (median and worst), a Right arrow's
// time to the screen, Escape's time to the game gone and its last byte on
// the screen, frames shown a second, bytes a second and the game's pace.
//
// Serial lines are read no faster than they carry bytes (ten bits a
// byte); network links are read at once and carry eight bits a byte after
// a delay each way; an ssh link adds about 90 bytes to each write (ssh's
// framing and TCP's headers).
#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/line_play.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_files.h"

namespace {

const EmulatedLine::Settings Lines[] = {
    {"serial 1200 baud", 1200, 10, 0, 0, true},
    {"serial 2400 baud", 2400, 10, 0, 0, true},
    {"serial 9600 baud", 9600, 10, 0, 0, true},
    {"2400 bit/s, 150 ms", 2400, 8, 150, 0, false},
    {"2400 bit/s, 300 ms", 2400, 8, 300, 0, false},
    {"9600 bit/s, 150 ms", 9600, 8, 150, 0, false},
    {"9600 bit/s, 300 ms", 9600, 8, 300, 0, false},
    {"ssh 9600 bit/s, 300 ms", 9600, 8, 300, 90, false},
    {"ssh 19200 bit/s, 100 ms", 19200, 8, 100, 90, false},
    {"ssh 64000 bit/s, 100 ms", 64000, 8, 100, 90, false},
    {"this machine", 1e9, 8, 0, 0, false},
};

void OverLine(benchmark::State& state, const char* probe) {
  const EmulatedLine::Settings& line = Lines[state.range(0)];
  state.SetLabel(line.name);
  TempFolder folder;
  CopyPictures(DATA_DIR, folder);
  LinePlay play;
  for (auto _ : state) play = PlayOverLine(probe, folder.Path(), line);
  if (!play.started) state.SkipWithError("nothing reached the screen");
  state.counters["lag_median_ms"] = static_cast<double>(play.median_lag_ms);
  state.counters["lag_worst_ms"] = static_cast<double>(play.worst_lag_ms);
  state.counters["key_ms"] = static_cast<double>(play.key_ms);
  state.counters["end_ms"] = static_cast<double>(play.end_ms);
  state.counters["frames_per_s"] = play.frames_a_second;
  state.counters["bytes_per_s"] = play.bytes_a_second;
  state.counters["questions_per_s"] = play.questions_a_second;
  state.counters["ticks_per_s"] = play.ticks_a_second;
  state.counters["shell_answers"] = play.questions_after_end;
}

void Settings(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(sizeof Lines / sizeof Lines[0]); ++i) b->Arg(i);
  b->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(OverLine, console, LINE_PROBE)->Apply(Settings);
BENCHMARK_CAPTURE(OverLine, ncurses, CURSES_LINE_PROBE)->Apply(Settings);
BENCHMARK_MAIN();
