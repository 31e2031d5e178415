// The game's own frames replayed side by side through the presenter and
// through the libraries a user would pick instead: ncurses, termbox and
// S-Lang's screen manager. Six plays of up to 2,000 ticks each (a fixed
// seed and path of keys each: tests/support/game_frames.h), recorded at
// every delay as the game shows them, at 80x45 and 200x60. Each frame goes through each library onto a
// pseudo-terminal with the same TERM, what it sent is read from the other
// end and fed to a terminal emulator (libvterm), and every frame of every
// library is checked for the same screen. Then, per library, bytes per
// frame of the worst play (the presenter's mean bytes against each
// library's, the highest of the plays: `*_bytes_ratio_worst`), CPU per
// frame over every play (drawing plus the write, the thread's time with
// the kernel's part), and the frames of any play on which any library sent
// fewer bytes than the presenter (`frames_beaten`; the first few in the
// label).
//
// On xterm-256color also a terminal that does not tell its background: the
// console's own colours painted by every library.
//
// Each library runs as a user would run it: every frame erased, every cell
// that is not a default blank put in its colours (bright as bold where the
// library or terminal has 8 colours), the cursor placed, one refresh.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/crt.h"
#include "console/memory_console.h"
#include "console/terminal/output/byte_sink.h"
#include "console/terminal/output/glyphs.h"
#include "console/terminal/output/output_capabilities.h"
#include "console/terminal/output/presenter.h"
#include "tests/support/game_frames.h"
#include "tests/support/screen_check.h"
#include "tests/support/virtual_screen.h"

#define NCURSES_NOMACROS
#include <curses.h>
#define ENABLE_SLFUTURE_CONST 1  // its string parameters as const
#include <slang.h>
#include <termbox.h>

namespace {

using game_frames::Own;
constexpr int Ticks = 2000;

struct Setting {
  const char* Terminal;
  bool Dark;  // the terminal tells a dark background
  screen_check::Showing Showing;
};

// A pseudo-terminal of the frames' size: a library writes the slave end; a
// thread of its own reads the master as a terminal would, so no write ever
// waits for room. Take marks the end of what was written and hands over
// everything up to the mark: a pseudo-terminal passes bytes on a moment
// later, so reading only what is there at once would lose the last ones to
// the next frame.
class Pty {
 public:
  Pty(int width, int height) {
    winsize size{static_cast<unsigned short>(height), static_cast<unsigned short>(width), 0, 0};
    // Raw, as a full-screen program sets it: bytes go out as written.
    termios raw;
    cfmakeraw(&raw);
    openpty(&master_, &slave_, nullptr, &raw, &size);
    reader_ = std::thread([this] { Read(); });
  }
  ~Pty() {
    Take();
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    lock.unlock();
    if (write(slave_, Mark, sizeof Mark - 1) < 0) std::abort();
    reader_.join();
    close(slave_);
    close(master_);
  }
  int Slave() const { return slave_; }

  std::string Take() {
    if (write(slave_, Mark, sizeof Mark - 1) < 0) std::abort();
    std::unique_lock<std::mutex> lock(mutex_);
    size_t at;
    arrived_.wait(lock, [&] { return (at = read_.find(Mark)) != std::string::npos; });
    std::string taken = read_.substr(0, at);
    read_.erase(0, at + sizeof Mark - 1);
    return taken;
  }

 private:
  static constexpr char Mark[] = "\x1b_taken\x1b\\";

  void Read() {
    char buffer[65536];
    for (;;) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      std::lock_guard<std::mutex> lock(mutex_);
      read_.append(buffer, static_cast<size_t>(n));
      arrived_.notify_all();
      if (stopping_ && read_.find(Mark) != std::string::npos) break;
    }
  }

  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string read_;
  bool stopping_ = false;
};

// The character a cell shows, as a code point.
uint32_t CodePoint(const con::Cell& cell) {
  std::string_view utf8 = con::GlyphOf(cell.Char).View();
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[i])); };
  if (utf8.size() == 1) return byte(0);
  if (utf8.size() == 2) return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

// Whether a library leaves the cell to its erase: a blank in the own
// background.
bool LeftToErase(const con::Cell& cell) {
  return !cell.Written || (cell.Char == ' ' && ((cell.Attributes >> 4) & 15) == ((Own >> 4) & 15));
}

// ---------------------------------------------------------------- presenter

class Ours {
 public:
  Ours(int width, int height, const Setting& setting)
      : pty_(width, height),
        sink_(pty_.Slave()),
        presenter_(width, height, Own, con::OutputCapabilities::FromEntry(con::TerminfoEntry::Load(setting.Terminal))) {
    presenter_.SetDarkBackground(setting.Dark);
  }
  bool Started() const { return true; }
  void Draw(const con::MemoryConsole& frame) { presenter_.Present(frame, sink_); }
  std::string Take() { return pty_.Take(); }
  const std::string& Start() const { return start_; }
  screen_check::Showing Showing(const Setting& setting) const { return setting.Showing; }

 private:
  Pty pty_;
  std::string start_;  // nothing: its first frame draws everything
  con::ByteSink sink_;
  con::Presenter presenter_;
};

// ---------------------------------------------------------------- ncurses

class Curses {
 public:
  Curses(int width, int height, const Setting& setting) : pty_(width, height), showing_(setting.Showing) {
    out_ = fdopen(dup(pty_.Slave()), "w");
    in_ = fdopen(dup(pty_.Slave()), "r");
    screen_ = newterm(setting.Terminal, out_, in_);
    set_term(screen_);
    start_color();
    if (setting.Dark)
      use_default_colors();
    else  // the own colours painted: erased cells in them too
      wbkgdset(stdscr, static_cast<chtype>(COLOR_PAIR(Pair(Own & 15, Own >> 4))) | ' ');
    wrefresh(stdscr);
    start_ = pty_.Take();
  }
  ~Curses() {
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
  }
  bool Started() const { return screen_ != nullptr; }

  void Draw(const con::MemoryConsole& frame) {
    werase(stdscr);
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) {
        const con::Cell& cell = frame.At(x, y);
        if (LeftToErase(cell)) continue;
        int fg = cell.Attributes & 15, bg = (cell.Attributes >> 4) & 15;
        bool bold = showing_.Colours < 16 && (fg & 8) != 0;
        wattrset(stdscr, static_cast<int>(COLOR_PAIR(Pair(fg, bg)) | (bold ? A_BOLD : 0)));
        mvwaddch(stdscr, y, x, cell.Char);
      }
    wmove(stdscr, frame.Cursor().Y, frame.Cursor().X);
    wrefresh(stdscr);
  }
  std::string Take() { return pty_.Take(); }
  const std::string& Start() const { return start_; }
  screen_check::Showing Showing(const Setting& setting) const { return setting.Showing; }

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

  Pty pty_;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::map<std::pair<int, int>, short> pairs_;
  screen_check::Showing showing_;
  std::string start_;  // what it sent when it started
};

// ---------------------------------------------------------------- termbox

// termbox has 8 colours and bold (its normal output mode); it picks its
// sequences by TERM, from a few it knows and the descriptions it can read.
class Termbox {
 public:
  Termbox(int width, int height, const Setting& setting) : pty_(width, height), showing_(Showing(setting)) {
    setenv("TERM", setting.Terminal, 1);
    // A descriptor of its own: it closes the one it is given.
    started_ = CanDrive(width, height) && tb_init_fd(dup(pty_.Slave())) == 0;
    if (!started_) return;
    tb_select_output_mode(TB_OUTPUT_NORMAL);
    tb_set_clear_attributes(Colour(Own & 15, Own & 15), Colour(Own >> 4, Own >> 4));
    tb_clear();
    tb_present();
    start_ = pty_.Take();
  }
  ~Termbox() {
    if (started_) tb_shutdown();
  }
  bool Started() const { return started_; }

  void Draw(const con::MemoryConsole& frame) {
    tb_clear();
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) {
        const con::Cell& cell = frame.At(x, y);
        if (LeftToErase(cell)) continue;
        int fg = cell.Attributes & 15, bg = (cell.Attributes >> 4) & 15;
        uint16_t foreground = Colour(fg, Own & 15);
        if (foreground != TB_DEFAULT && (fg & 8) != 0) foreground |= TB_BOLD;
        tb_change_cell(x, y, CodePoint(cell), foreground, Colour(bg, (Own >> 4) & 15));
      }
    tb_set_cursor(frame.Cursor().X, frame.Cursor().Y);
    tb_present();
  }
  std::string Take() { return pty_.Take(); }
  const std::string& Start() const { return start_; }
  static screen_check::Showing Showing(const Setting& setting) {
    screen_check::Showing showing = setting.Showing;
    showing.Colours = std::min(showing.Colours, 8);
    return showing;
  }

 private:
  // Whether it starts on this TERM, tried in a child: a start that fails
  // after one that succeeded corrupts its memory.
  static bool CanDrive(int width, int height) {
    pid_t child = fork();
    if (child == 0) {
      winsize size{static_cast<unsigned short>(height), static_cast<unsigned short>(width), 0, 0};
      int master = -1, slave = -1;
      openpty(&master, &slave, nullptr, nullptr, &size);
      fcntl(master, F_SETFL, O_NONBLOCK);
      _exit(tb_init_fd(slave) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  uint16_t Colour(int colour, int own) const {
    int palette = screen_check::Palette(colour, own, showing_);
    return palette < 0 ? TB_DEFAULT : static_cast<uint16_t>((palette & 7) + 1);
  }

  Pty pty_;
  screen_check::Showing showing_;
  bool started_ = false;
  std::string start_;
};

// ---------------------------------------------------------------- S-Lang

// S-Lang's screen manager, by the terminal's description (TERM), writing
// to the pseudo-terminal.
class Slang {
 public:
  Slang(int width, int height, const Setting& setting) : pty_(width, height), showing_(setting.Showing) {
    setenv("TERM", setting.Terminal, 1);
    SLang_TT_Write_FD = pty_.Slave();
    SLtt_get_terminfo();
    SLtt_Screen_Rows = height;
    SLtt_Screen_Cols = width;
    SLutf8_enable(1);
    started_ = SLsmg_init_smg() == 0;
    // Every colour pair defined before the first refresh: one defined
    // later repaints the screen.
    SLtt_set_color(0, nullptr, Name(Own & 15, Own & 15), Name(Own >> 4, Own >> 4));
    for (int fg = 0; fg < 16; ++fg)
      for (int bg = 0; bg < 16; ++bg)
        SLtt_set_color(Object(fg, bg), nullptr, Name(fg, Own & 15), Name(bg, (Own >> 4) & 15));
    SLsmg_refresh();
    start_ = pty_.Take();
  }
  ~Slang() {
    if (started_) SLsmg_reset_smg();
  }
  bool Started() const { return started_; }

  void Draw(const con::MemoryConsole& frame) {
    SLsmg_normal_video();
    SLsmg_gotorc(0, 0);
    SLsmg_erase_eos();
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) {
        const con::Cell& cell = frame.At(x, y);
        if (LeftToErase(cell)) continue;
        SLsmg_set_color(Object(cell.Attributes & 15, (cell.Attributes >> 4) & 15));
        SLsmg_gotorc(y, x);
        SLsmg_write_char(CodePoint(cell));
      }
    SLsmg_gotorc(frame.Cursor().Y, frame.Cursor().X);
    SLsmg_refresh();
  }
  std::string Take() { return pty_.Take(); }
  const std::string& Start() const { return start_; }
  screen_check::Showing Showing(const Setting& setting) const { return setting.Showing; }

 private:
  const char* Name(int colour, int own) const {
    static const char* const Names[] = {
        "black", "red",       "green",       "brown",  "blue",       "magenta",       "cyan",       "lightgray",
        "gray",  "brightred", "brightgreen", "yellow", "brightblue", "brightmagenta", "brightcyan", "white"};
    int palette = screen_check::Palette(colour, own, showing_);
    if (palette < 0) return "default";
    // A bright foreground by name, which S-Lang shows as bold where the
    // terminal has 8 colours.
    if (showing_.Colours < 16 && (colour & 8) != 0) palette |= 8;
    return Names[palette];
  }
  static SLsmg_Color_Type Object(int fg, int bg) { return static_cast<SLsmg_Color_Type>(1 + fg * 16 + bg); }

  Pty pty_;
  screen_check::Showing showing_;
  bool started_ = false;
  std::string start_;
};

// ---------------------------------------------------------------- replay

// The CPU time this thread has used, the kernel's part (the writes)
// included.
double CpuNow() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Replay {
  std::vector<uint64_t> Bytes;  // per frame
  double CpuSeconds = 0;
  std::string Mismatch;  // the first frame a terminal showed wrongly
  bool Started = true;   // false: the library could not drive this terminal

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

template <typename Library>
Replay Through(const std::vector<con::MemoryConsole>& frames, const Setting& setting) {
  int width = frames[0].Width(), height = frames[0].Height();
  Library library(width, height, setting);
  screen_check::Showing showing = library.Showing(setting);
  VirtualScreen terminal(width, height);
  Replay replay;
  if (!library.Started()) {
    replay.Mismatch = "it could not start";
    replay.Started = false;
    replay.Bytes.assign(frames.size(), 0);
    return replay;
  }
  terminal.Feed(library.Start());  // not counted: a library's start, before any frame
  for (size_t i = 0; i < frames.size(); ++i) {
    double start = CpuNow();
    library.Draw(frames[i]);
    replay.CpuSeconds += CpuNow() - start;
    std::string sent = library.Take();
    replay.Bytes.push_back(sent.size());
    terminal.Feed(sent);
    if (replay.Mismatch.empty()) {
      std::string difference = screen_check::Difference(frames[i], terminal, Own, showing);
      if (!difference.empty()) replay.Mismatch = "frame " + std::to_string(i) + ": " + difference;
    }
  }
  return replay;
}

const char* const Terminals[] = {"xterm-256color", "linux", "screen-256color", "vt220", "screen",
                                 "tmux-256color",  "ansi"};

// One play through the four libraries, and what it shows.
struct PlayResult {
  Replay Replays[4];
  int Beaten = 0;  // frames on which another library sent fewer bytes
  std::string Notes;
};
const char* const Names[] = {"ours", "curses", "termbox", "slang"};

PlayResult ReplayPlay(const std::vector<con::MemoryConsole>& frames, const Setting& setting) {
  PlayResult result;
  result.Replays[0] = Through<Ours>(frames, setting);
  result.Replays[1] = Through<Curses>(frames, setting);
  result.Replays[2] = Through<Termbox>(frames, setting);
  result.Replays[3] = Through<Slang>(frames, setting);
  const Replay* r = result.Replays;
  for (int i = 0; i < 4; ++i)
    if (!r[i].Mismatch.empty()) result.Notes += std::string("; ") + Names[i] + " wrong at " + r[i].Mismatch;
  for (size_t f = 0; f < frames.size(); ++f)
    for (int i = 1; i < 4; ++i)
      if (r[i].Started && r[i].Bytes[f] < r[0].Bytes[f]) {
        if (++result.Beaten <= 3)
          result.Notes += "; frame " + std::to_string(f) + ": " + Names[i] + " " + std::to_string(r[i].Bytes[f]) +
                          " bytes, ours " + std::to_string(r[0].Bytes[f]);
        break;
      }
  return result;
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
  std::vector<std::vector<con::MemoryConsole>> plays;
  for (const game_frames::Play& play : game_frames::Plays)
    plays.push_back(game_frames::Record(DATA_DIR, width, height, Ticks, play));
  std::vector<PlayResult> results(plays.size());
  for (auto _ : state)
    for (size_t p = 0; p < plays.size(); ++p) results[p] = ReplayPlay(plays[p], setting);
  // Over every play: the frames beaten, CPU per frame; of the worst play
  // (ours the most bytes against each library): its byte ratio.
  std::string label = std::string(setting.Terminal) + (setting.Dark ? "" : ", background not told");
  int beaten = 0;
  double frames = 0, cpu[4] = {}, worst_ratio[4] = {}, worst_mean = 0;
  const char* worst_play[4] = {};
  for (size_t p = 0; p < plays.size(); ++p) {
    const PlayResult& result = results[p];
    beaten += result.Beaten;
    if (!result.Notes.empty()) label += std::string("; ") + game_frames::Plays[p].Name + result.Notes;
    frames += static_cast<double>(plays[p].size());
    worst_mean = std::max(worst_mean, result.Replays[0].Mean());
    for (int i = 0; i < 4; ++i) {
      if (!result.Replays[i].Started) continue;
      cpu[i] += result.Replays[i].CpuSeconds;
      double ratio = result.Replays[0].Mean() / result.Replays[i].Mean();
      if (i > 0 && ratio > worst_ratio[i]) worst_ratio[i] = ratio, worst_play[i] = game_frames::Plays[p].Name;
    }
  }
  if (worst_play[1] != nullptr) label += std::string("; worst against curses: ") + worst_play[1];
  // Each play's bytes against ncurses', in the order of the plays.
  label += "; against curses by play:";
  for (const PlayResult& result : results) {
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, " %.3f", result.Replays[0].Mean() / result.Replays[1].Mean());
    label += ratio;
  }
  state.SetLabel(label);
  state.counters["frames_beaten"] = beaten;
  state.counters["ours_bytes_mean_worst"] = worst_mean;
  for (int i = 0; i < 4; ++i) {
    if (cpu[i] == 0) continue;
    std::string name = Names[i];
    state.counters[name + "_cpu_us"] = cpu[i] * 1e6 / frames;
    if (i > 0) {
      state.counters[name + "_bytes_ratio_worst"] = worst_ratio[i];
      state.counters[name + "_cpu_ratio"] = cpu[0] / cpu[i];
    }
  }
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
