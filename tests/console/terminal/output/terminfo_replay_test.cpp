// The game's own frames, through the presenter, on thirty terminals as
// their descriptions (Debian's ncurses-base and ncurses-term) tell them:
// every byte it sends is a string the entry declares (as ncurses expands
// it), and a terminal emulator fed those bytes shows each frame, on a
// terminal that says its background is dark (the own colours left to the
// terminal's defaults) and on one that says nothing (painted).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/output/output_capabilities.h"
#include "console/terminal/output/presenter.h"
#include "tests/console/terminal/terminfo/declared_sequences.h"
#include "tests/support/game_frames.h"
#include "tests/support/screen_check.h"
#include "tests/support/virtual_screen.h"

namespace con {
namespace {

const char* const Terminals[] = {
    "xterm-256color", "xterm",        "linux",          "screen",       "screen-256color",
    "tmux-256color",  "vt100",        "vt220",          "ansi",         "Eterm",
    "wsvt25",         "iTerm2.app",   "nsterm",         "cygwin",       "interix",
    "cons25",         "mach-color",   "jfbterm",        "kon",          "sun",
    "bterm",          "rxvt-unicode", "st-256color",    "konsole",      "putty",
    "alacritty",      "xterm-kitty",  "gnome-256color", "vte-256color", "ms-terminal",
};

// The bytes are kept for 600 ticks; each frame is read back through a
// terminal emulator over fewer under the sanitizers, which slow it most.
constexpr int Width = 80, Height = 30, Ticks = 600, ShownTicks = UNDER_SANITIZERS ? 150 : Ticks;

const std::vector<MemoryConsole>& Frames() {
  static const std::vector<MemoryConsole> frames = game_frames::Record(DATA_DIR, Width, Height, Ticks);
  return frames;
}

// What the presenter sent over all the frames: how many bytes, and their
// FNV-1a hash.
struct Sent {
  uint64_t Bytes = 0, Hash = 0xCBF29CE484222325ull;
  void Add(std::string_view bytes) {
    Bytes += bytes.size();
    for (char c : bytes) Hash = (Hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
  }
  friend bool operator==(const Sent&, const Sent&) = default;
};

// Every frame through the presenter, nothing checked.
Sent Present(const char* terminal, bool dark) {
  Presenter presenter(Width, Height, game_frames::Own, OutputCapabilities::FromEntry(TerminfoEntry::Load(terminal)));
  presenter.SetDarkBackground(dark);
  ByteSink sink;
  Sent sent;
  sink.SetObserver([](void* into, std::string_view bytes) { static_cast<Sent*>(into)->Add(bytes); }, &sent);
  for (const MemoryConsole& frame : Frames()) presenter.Present(frame, sink);
  return sent;
}

// Replays every frame; empty when all were sent as declared and shown right.
std::string Replay(const char* terminal, const DeclaredSequences& declared, bool dark) {
  TerminfoEntry entry = TerminfoEntry::Load(terminal);
  if (!entry.Valid()) return "the entry could not be read";
  Presenter presenter(Width, Height, game_frames::Own, OutputCapabilities::FromEntry(entry));
  presenter.SetDarkBackground(dark);
  VirtualScreen screen(Width, Height);
  ByteSink sink;
  std::string sent;
  sink.SetObserver([](void* into, std::string_view bytes) { static_cast<std::string*>(into)->append(bytes); }, &sent);
  screen_check::Showing showing{!dark, declared.Colours >= 16 ? 16 : declared.Colours >= 8 ? 8 : 0};
  if (!dark && declared.CornerUnpaintable) showing.UncolouredX = Width - 1, showing.UncolouredY = Height - 1;
  const std::vector<MemoryConsole>& frames = Frames();
  for (size_t i = 0; i < static_cast<size_t>(ShownTicks); ++i) {
    sent.clear();
    presenter.Present(frames[i], sink);
    std::string undeclared = declared.Undeclared(sent);
    if (!undeclared.empty()) return "frame " + std::to_string(i) + " sends what the entry lacks at " + undeclared;
    screen.Feed(sent);
    std::string difference = screen_check::Difference(frames[i], screen, game_frames::Own, showing);
    if (!difference.empty()) return "frame " + std::to_string(i) + ": " + difference;
  }
  return "";
}

TEST(TerminfoReplay, EveryTerminalGetsOnlyWhatItDeclaresAndShowsEveryFrame) {
  int replayed = 0;
  for (const char* terminal : Terminals) {
    SCOPED_TRACE(terminal);
    DeclaredSequences declared;
    if (!declared.Load(terminal, Width, Height)) continue;  // not installed here
    ++replayed;
    EXPECT_EQ(Replay(terminal, declared, true), "") << "dark background";
    EXPECT_EQ(Replay(terminal, declared, false), "") << "background not told";
  }
  EXPECT_GT(replayed, 0) << "no terminal description installed";
}

// The bytes themselves: a change that sends one byte more or fewer on any
// of these terminals, or other bytes, shows here even where the screen
// stays right. A change meant to send fewer bytes updates the table
// (presenter_bytes.inc) with the lines the test prints.
TEST(TerminfoReplay, SendsTheKeptBytesOnEveryTerminal) {
  struct Kept {
    const char* Terminal;
    Sent Dark, NotTold;
  };
  static const Kept kept[] = {
#include "tests/console/terminal/output/presenter_bytes.inc"
  };
  int compared = 0;
  for (const Kept& k : kept) {
    SCOPED_TRACE(k.Terminal);
    if (!TerminfoEntry::Load(k.Terminal).Valid()) continue;  // not installed here
    ++compared;
    Sent dark = Present(k.Terminal, true), not_told = Present(k.Terminal, false);
    EXPECT_EQ(dark.Bytes, k.Dark.Bytes) << "dark background";
    EXPECT_EQ(dark.Hash, k.Dark.Hash) << "dark background";
    EXPECT_EQ(not_told.Bytes, k.NotTold.Bytes) << "background not told";
    EXPECT_EQ(not_told.Hash, k.NotTold.Hash) << "background not told";
    // The table's line for what was sent, should the change be meant.
    if (!(dark == k.Dark && not_told == k.NotTold))
      std::printf("    {\"%s\", {%llu, 0x%llxull}, {%llu, 0x%llxull}},\n", k.Terminal,
                  static_cast<unsigned long long>(dark.Bytes), static_cast<unsigned long long>(dark.Hash),
                  static_cast<unsigned long long>(not_told.Bytes), static_cast<unsigned long long>(not_told.Hash));
  }
  EXPECT_GT(compared, 0) << "no terminal description installed";
}

}  // namespace
}  // namespace con
