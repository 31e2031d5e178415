// The line probe drawn by ncurses: the same game loop and tick from the
// same seed, played on a console in memory, each tick's cells put on
// ncurses' screen and refreshed, with the same clock on the row below the
// field ("t=12345 n=17 c=77", "END" after Escape). So line_bench shows how
// a program that uses ncurses fares on the same line.
#include <curses.h>
#include <time.h>

#include <cstdint>
#include <string>

#include "console/crt.h"
#include "console/memory_console.h"
#include "game/player.h"
#include "game/tick.h"
#include "tests/support/seeded_start.h"

namespace {

constexpr int Width = 80, Height = 46, StampRow = 45;

int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A console colour (bit 0 blue, 1 green, 2 red, 3 bright) as curses'
// (bit 0 red, 2 blue) and bold.
int CursesColour(int colour) { return (colour & 2) | (colour & 1) << 2 | (colour & 4) >> 2; }

void Show(const con::MemoryConsole& screen, const std::string& stamp) {
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const con::Cell& cell = screen.At(x, y);
      int foreground = cell.Attributes & 0x0F;
      chtype glyph = cell.Char >= 0x20 && cell.Char < 0x7F ? cell.Char : ' ';
      chtype look = COLOR_PAIR(1 + CursesColour(foreground & 7)) | (foreground & 8 ? A_BOLD : 0);
      mvaddch(y, x, glyph | look);
    }
  mvaddstr(StampRow, 0, stamp.c_str());
  clrtoeol();
  refresh();
}

}  // namespace

int main() {
  set_escdelay(25);
  initscr();
  raw();
  noecho();
  nodelay(stdscr, TRUE);
  keypad(stdscr, TRUE);
  // The arrows as the line types them, in either cursor-key mode.
  define_key("\x1b[C", KEY_RIGHT);
  define_key("\x1b[D", KEY_LEFT);
  start_color();
  for (int colour = 0; colour < 8; ++colour)
    init_pair(static_cast<short>(1 + colour), static_cast<short>(colour), COLOR_BLACK);
  con::MemoryConsole screen(Width, Height, 0x07);
  con::CrtStartUp(screen);
  StartWithSeed(7);
  std::string stamp;
  for (int tick = 1;; ++tick) {
    Show(screen, stamp);
    napms(60);
    for (int key; (key = getch()) != ERR;) {
      if (key == KEY_RIGHT) C = 77;
      if (key == KEY_LEFT) C = 75;
      if (key == ' ') C = 32;
      if (key == 27) C = 27;
    }
    Lives = 10;
    PlayTick();
    if (C == 27) break;
    stamp = "t=" + std::to_string(NowMs()) + " n=" + std::to_string(tick) + " c=" + std::to_string(C);
  }
  Show(screen, "END");
  endwin();
  Player.Frames.Release();
  Enemies.Release();
}
