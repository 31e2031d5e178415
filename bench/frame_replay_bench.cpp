// The game's own frames replayed side by side through the presenter and
// through ncurses, the library a user would pick instead: 2,000 ticks of
// play (a fixed seed, the ship moving and firing), recorded at every delay
// as the game shows them, at 80x45 and 200x60. Each frame goes through both
// and each result is checked through a terminal emulator (libvterm) for the
// same screen; then bytes per frame (mean, p99, first) and CPU per frame.
// Per terminal: both are given the same description (TERM), and the
// presenter sends only what it declares. On xterm-256color also a terminal
// that does not tell its background: the console's own colours painted.
//
// ncurses runs as a user would run it: newterm on a pseudo-terminal with
// that TERM, and every frame erase, one mvaddch per cell in its colours
// (bright as bold where the terminal has 8 colours), refresh.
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
#include "console/terminal/output/byte_sink.h"
#include "console/terminal/output/output_capabilities.h"
#include "console/terminal/output/presenter.h"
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

  void Check(const con::MemoryConsole& frame, const VirtualScreen& terminal, size_t index,
             const screen_check::Showing& showing) {
    if (!Mismatch.empty()) return;
    std::string difference = screen_check::Difference(frame, terminal, Own, showing);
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

const char* const Terminals[] = {"xterm-256color", "linux", "vt220", "screen", "tmux-256color", "ansi"};

struct Setting {
  const char* Terminal;
  bool Dark;  // the terminal tells a dark background
  screen_check::Showing Showing;
};

Replay ThroughPresenter(const std::vector<con::MemoryConsole>& frames, const Setting& setting) {
  int width = frames[0].Width(), height = frames[0].Height();
  con::Presenter presenter(width, height, Own,
                           con::OutputCapabilities::FromEntry(con::TerminfoEntry::Load(setting.Terminal)));
  presenter.SetDarkBackground(setting.Dark);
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
    replay.Check(frames[i], terminal, i, setting.Showing);
  }
  return replay;
}

// ncurses on a pseudo-terminal; what it sends is read from the other end.
class Curses {
 public:
  Curses(int width, int height, const Setting& setting) : showing_(setting.Showing) {
    winsize size{static_cast<unsigned short>(height), static_cast<unsigned short>(width), 0, 0};
    openpty(&master_, &slave_, nullptr, nullptr, &size);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    out_ = fdopen(slave_, "w");
    in_ = fdopen(dup(slave_), "r");
    screen_ = newterm(setting.Terminal, out_, in_);
    set_term(screen_);
    start_color();
    if (setting.Dark)
      use_default_colors();
    else  // the own colours painted: erased cells in them too
      wbkgdset(stdscr, static_cast<chtype>(COLOR_PAIR(Pair(Own & 15, Own >> 4))) | ' ');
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
        bool bold = showing_.Colours < 16 && (fg & 8) != 0;
        wattrset(stdscr, static_cast<int>(COLOR_PAIR(Pair(fg, bg)) | (bold ? A_BOLD : 0)));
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
    init_pair(pair, static_cast<short>(screen_check::Palette(fg, Own & 15, showing_)),
              static_cast<short>(screen_check::Palette(bg, (Own >> 4) & 15, showing_)));
    pairs_[key] = pair;
    return pair;
  }

  int master_ = -1, slave_ = -1;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::map<std::pair<int, int>, short> pairs_;
  screen_check::Showing showing_;
};

Replay ThroughCurses(const std::vector<con::MemoryConsole>& frames, const Setting& setting) {
  int width = frames[0].Width(), height = frames[0].Height();
  Curses curses(width, height, setting);
  VirtualScreen terminal(width, height);
  Replay replay;
  for (size_t i = 0; i < frames.size(); ++i) {
    double start = CpuNow();
    curses.Draw(frames[i]);
    replay.CpuSeconds += CpuNow() - start;
    std::string sent = curses.Take();
    replay.Bytes.push_back(sent.size());
    terminal.Feed(sent);
    replay.Check(frames[i], terminal, i, setting.Showing);
  }
  return replay;
}

void ReplayGameFrames(benchmark::State& state) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Setting setting{Terminals[state.range(2)], state.range(3) != 0, {}};
  con::TerminfoEntry entry = con::TerminfoEntry::Load(setting.Terminal);
  if (!entry.Valid()) {
    state.SkipWithError((std::string(setting.Terminal) + ": no such terminal description here").c_str());
    for (auto _ : state) {}
    return;
  }
  int colours = con::OutputCapabilities::FromEntry(entry).Colours;
  setting.Showing = screen_check::Showing{!setting.Dark, colours >= 16 ? 16 : colours >= 8 ? 8 : 0};
  state.SetLabel(std::string(setting.Terminal) + (setting.Dark ? "" : ", background not told"));
  std::vector<con::MemoryConsole> frames = game_frames::Record(DATA_DIR, width, height, Ticks);
  Replay ours, curses;
  for (auto _ : state) {
    ours = ThroughPresenter(frames, setting);
    curses = ThroughCurses(frames, setting);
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

// Width, height, terminal (Terminals), whether it tells a dark background.
void Settings(benchmark::internal::Benchmark* replay) {
  for (int64_t terminal = 0; terminal < static_cast<int64_t>(std::size(Terminals)); ++terminal)
    for (auto size : {std::pair<int64_t, int64_t>{80, 45}, {200, 60}})
      replay->Args({size.first, size.second, terminal, 1});
  replay->Args({80, 45, 0, 0})->Args({200, 60, 0, 0});
}

BENCHMARK(ReplayGameFrames)->Apply(Settings)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
