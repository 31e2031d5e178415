// The game's own frames replayed side by side through the presenter and
// through ncurses, the library a user would pick instead: 2,000 ticks of
// play (a fixed seed, the ship moving and firing), recorded at every delay
// as the game shows them, at 80x45 and 200x60. Each frame goes through both
// and each result is checked through a terminal emulator (libvterm) for the
// same screen; then bytes per frame (mean, p99, first) and CPU per frame.
//
// ncurses runs as a user would run it: newterm on a pseudo-terminal as
// xterm-256color, and every frame erase, one mvaddch per cell in its
// colours, refresh.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "console/crt.h"
#include "console/memory_console.h"
#include "console/terminal/byte_sink.h"
#include "console/terminal/presenter.h"
#include "tests/support/game_frames.h"
#include "tests/support/screen_check.h"
#include "tests/support/virtual_screen.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace {

using game_frames::Own;
constexpr int Ticks = 2000;

struct Replay {
  std::vector<uint64_t> Bytes;  // per frame
  double CpuSeconds = 0;
  std::string Mismatch;  // the first frame a terminal showed wrongly

  void Check(const con::MemoryConsole& frame, const VirtualScreen& terminal, size_t index) {
    if (!Mismatch.empty()) return;
    std::string difference = screen_check::Difference(frame, terminal, Own);
    if (!difference.empty()) Mismatch = "frame " + std::to_string(index) + ": " + difference;
  }

  double Mean() const {
    double sum = 0;
    for (uint64_t b : Bytes) sum += static_cast<double>(b);
    return sum / static_cast<double>(Bytes.size());
  }
  double P99() const {
    std::vector<uint64_t> sorted = Bytes;
    std::sort(sorted.begin(), sorted.end());
    return static_cast<double>(sorted[sorted.size() * 99 / 100]);
  }
};

// The CPU time this thread has used, the kernel's part (ncurses's writes)
// included.
double CpuNow() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Replay ThroughPresenter(const std::vector<con::MemoryConsole>& frames) {
  int width = frames[0].Width(), height = frames[0].Height();
  con::Presenter presenter(width, height, Own);
  VirtualScreen terminal(width, height);
  con::ByteSink sink;
  std::string sent;
  sink.SetObserver([](void* into, std::string_view bytes) { static_cast<std::string*>(into)->append(bytes); }, &sent);
  Replay replay;
  for (size_t i = 0; i < frames.size(); ++i) {
    sent.clear();
    double start = CpuNow();
    presenter.Present(frames[i], sink);
    replay.CpuSeconds += CpuNow() - start;
    replay.Bytes.push_back(sent.size());
    terminal.Feed(sent);
    replay.Check(frames[i], terminal, i);
  }
  return replay;
}

// ncurses on a pseudo-terminal; what it sends is read from the other end.
class Curses {
 public:
  Curses(int width, int height) {
    winsize size{static_cast<unsigned short>(height), static_cast<unsigned short>(width), 0, 0};
    openpty(&master_, &slave_, nullptr, nullptr, &size);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    out_ = fdopen(slave_, "w");
    in_ = fdopen(dup(slave_), "r");
    screen_ = newterm("xterm-256color", out_, in_);
    set_term(screen_);
    start_color();
    use_default_colors();
  }
  ~Curses() {
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
    close(master_);
  }

  // Erase, every cell that is not a default blank, the cursor, refresh.
  void Draw(const con::MemoryConsole& frame) {
    werase(stdscr);
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) {
        const con::Cell& cell = frame.At(x, y);
        int fg = cell.Attributes & 15, bg = (cell.Attributes >> 4) & 15;
        if (!cell.Written || (cell.Char == ' ' && bg == ((Own >> 4) & 15))) continue;
        wattrset(stdscr, static_cast<int>(COLOR_PAIR(Pair(fg, bg))));
        mvwaddch(stdscr, y, x, cell.Char);
      }
    wmove(stdscr, frame.Cursor().Y, frame.Cursor().X);
    wrefresh(stdscr);
  }

  std::string Take() {
    std::string bytes;
    char buffer[65536];
    for (;;) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 0) <= 0) break;
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
  }

 private:
  short Pair(int fg, int bg) {
    auto key = std::make_pair(fg, bg);
    auto found = pairs_.find(key);
    if (found != pairs_.end()) return found->second;
    auto pair = static_cast<short>(pairs_.size() + 1);
    init_pair(pair, static_cast<short>(screen_check::Palette(fg, Own & 15)),
              static_cast<short>(screen_check::Palette(bg, (Own >> 4) & 15)));
    pairs_[key] = pair;
    return pair;
  }

  int master_ = -1, slave_ = -1;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::map<std::pair<int, int>, short> pairs_;
};

Replay ThroughCurses(const std::vector<con::MemoryConsole>& frames) {
  int width = frames[0].Width(), height = frames[0].Height();
  Curses curses(width, height);
  VirtualScreen terminal(width, height);
  Replay replay;
  for (size_t i = 0; i < frames.size(); ++i) {
    double start = CpuNow();
    curses.Draw(frames[i]);
    replay.CpuSeconds += CpuNow() - start;
    std::string sent = curses.Take();
    replay.Bytes.push_back(sent.size());
    terminal.Feed(sent);
    replay.Check(frames[i], terminal, i);
  }
  return replay;
}

void ReplayGameFrames(benchmark::State& state) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::vector<con::MemoryConsole> frames = game_frames::Record(DATA_DIR, width, height, Ticks);
  Replay ours, curses;
  for (auto _ : state) {
    ours = ThroughPresenter(frames);
    curses = ThroughCurses(frames);
  }
  if (!ours.Mismatch.empty()) state.SkipWithError(("presenter: " + ours.Mismatch).c_str());
  if (!curses.Mismatch.empty()) state.SkipWithError(("ncurses: " + curses.Mismatch).c_str());
  double count = static_cast<double>(frames.size());
  state.counters["bytes_mean"] = ours.Mean();
  state.counters["bytes_p99"] = ours.P99();
  state.counters["bytes_first"] = static_cast<double>(ours.Bytes[0]);
  state.counters["cpu_us"] = ours.CpuSeconds * 1e6 / count;
  state.counters["curses_bytes_mean"] = curses.Mean();
  state.counters["curses_bytes_p99"] = curses.P99();
  state.counters["curses_bytes_first"] = static_cast<double>(curses.Bytes[0]);
  state.counters["curses_cpu_us"] = curses.CpuSeconds * 1e6 / count;
  state.counters["bytes_ratio"] = ours.Mean() / curses.Mean();
  state.counters["cpu_ratio"] = ours.CpuSeconds / curses.CpuSeconds;
}

}  // namespace

BENCHMARK(ReplayGameFrames)->Args({80, 45})->Args({200, 60})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
