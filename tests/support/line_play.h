// A play of the line probe (the game's loop with a clock on its last row)
// over an emulated line, measured as a player at the far end sees it.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/emulated_line.h"

struct LinePlay {
  bool started = false;       // the first frame with a clock reached the screen
  int64_t worst_lag_ms = -1;  // how far behind the game the screen was, at worst
  int64_t median_lag_ms = -1;
  int64_t key_ms = -1;            // Right typed to the ship moving on the screen; -1: never
  int64_t end_ms = -1;            // Escape typed to the game gone and its last byte on the screen
  double ticks_a_second = 0;      // the game's pace
  double frames_a_second = 0;     // frames whose clock reached the screen
  double bytes_a_second = 0;      // what the game wrote
  double questions_a_second = 0;  // device-attributes questions that reached the terminal
  int64_t longest_still_ms = 0;   // the longest the picture stood still while the game went on
  int questions_after_end = 0;
  int exit_status = -1;
  std::string last_row;  // the clock's row at the end
};

struct LinePlayPlan {
  int64_t play_ms = 6000;             // after the first frame
  int64_t settle_ms = 2000;           // of it, before lags count
  int64_t key_at_ms = 3000;           // Right typed then
  int64_t stop_answering_at_ms = -1;  // the terminal answers nothing from then on
  EmulatedLine::Answers answers = EmulatedLine::Answers::Always;
};

// The figures in one line, for a failing test and the benchmark.
std::string Describe(const LinePlay& play);

// `probe` started in `pictures` (a folder with the game's pictures) in a
// terminal of 80 by 46 at the far end of `line`.
LinePlay PlayOverLine(const std::string& probe, const std::string& pictures, EmulatedLine::Settings line,
                      const LinePlayPlan& plan = {});
