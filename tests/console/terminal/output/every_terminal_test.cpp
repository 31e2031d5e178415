// The game's own frames through the presenter on every terminal
// description installed (Debian's ncurses-base and ncurses-term), each
// replayed through a terminal that is exactly its description
// (terminfo_screen.h): every byte a declared string or a glyph, every step
// one terminfo defines, and every frame shown right, on a terminal that
// says its background is dark and on one that says nothing.
//
// Entries without cursor addressing are not the presenter's; entries that
// contradict themselves are listed with the reason and skipped. The
// entries are shared out among a few test cases, so ctest runs them side
// by side.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/terminal/output/output_capabilities.h"
#include "console/terminal/output/presenter.h"
#include "tests/console/terminal/output/terminfo_screen.h"
#include "tests/support/game_frames.h"
#include "tests/support/screen_check.h"

namespace con {
namespace {

constexpr int Width = 80, Height = 30, Ticks = UNDER_SANITIZERS ? 60 : 600;
constexpr int Shares = 8;

const std::vector<MemoryConsole>& Frames() {
  static const std::vector<MemoryConsole> frames = game_frames::Record(DATA_DIR, Width, Height, Ticks);
  return frames;
}

// Every compiled entry once (links and aliases name the same file), by
// name, from the directories ncurses searches.
std::vector<std::string> InstalledEntries() {
  namespace fs = std::filesystem;
  std::set<std::pair<dev_t, ino_t>> seen;
  std::vector<std::string> names;
  for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
      struct stat file;
      if (it->path().parent_path().parent_path() != root || stat(it->path().c_str(), &file) != 0 ||
          !S_ISREG(file.st_mode))
        continue;
      if (seen.insert({file.st_dev, file.st_ino}).second) names.push_back(it->path().filename());
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Replays every frame; empty when all were right.
std::string Replay(const std::string& terminal, TerminfoScreen& screen, bool dark) {
  Presenter presenter(Width, Height, game_frames::Own,
                      OutputCapabilities::FromEntry(TerminfoEntry::Load(terminal.c_str())));
  presenter.SetDarkBackground(dark);
  screen.Restart();
  ByteSink sink;
  std::string sent;
  sink.SetObserver([](void* into, std::string_view bytes) { static_cast<std::string*>(into)->append(bytes); }, &sent);
  screen_check::Showing showing{!dark, screen.Colours() >= 16 ? 16 : screen.Colours() >= 8 ? 8 : 0};
  showing.BrightAsBold = screen.HasBold() && !screen.ForbidsBoldWithColour();
  // Writing the bottom-right cell scrolls, and neither an erase in the
  // current colours nor an insert can fill it instead: in colours the
  // terminal's defaults are not, it cannot show.
  if (!dark && screen.AutoWrap() && !screen.WrapLate() && !screen.EraseInBackground() && !screen.HasInsertCharacter())
    showing.UncolouredX = Width - 1, showing.UncolouredY = Height - 1;
  const std::vector<MemoryConsole>& frames = Frames();
  for (size_t i = 0; i < frames.size(); ++i) {
    sent.clear();
    presenter.Present(frames[i], sink);
    std::string wrong = screen.Feed(sent);
    if (wrong.empty()) wrong = screen_check::Difference(frames[i], screen, game_frames::Own, showing);
    if (!wrong.empty()) return "frame " + std::to_string(i) + ": " + wrong + "; sent " + testing::PrintToString(sent);
  }
  return "";
}

class EveryTerminal : public testing::TestWithParam<int> {};

TEST_P(EveryTerminal, ShowsEveryFrameWithOnlyWhatItsDescriptionDefines) {
  std::vector<std::string> entries = InstalledEntries();
  ASSERT_FALSE(entries.empty()) << "no terminal description installed";
  std::map<std::string, std::vector<std::string>> skipped;  // why: which
  int right = 0;
  for (size_t i = static_cast<size_t>(GetParam()); i < entries.size(); i += Shares) {
    const std::string& terminal = entries[i];
    TerminfoScreen screen;
    std::string why = screen.Load(terminal.c_str(), Width, Height);
    if (!why.empty()) {
      size_t detail = why.find(": ");
      skipped[why.substr(0, detail)].push_back(terminal + (detail == std::string::npos ? "" : why.substr(detail)));
      continue;
    }
    std::string dark = Replay(terminal, screen, true), not_told = Replay(terminal, screen, false);
    EXPECT_EQ(dark, "") << terminal << ", dark background";
    EXPECT_EQ(not_told, "") << terminal << ", background not told";
    right += dark.empty() && not_told.empty();
  }
  std::printf("%d entries right\n", right);
  for (const auto& [why, which] : skipped) {
    std::printf("skipped, %s: %zu\n", why.c_str(), which.size());
    if (why != "no cursor addressing" && why != "a hard-copy terminal")
      for (const std::string& terminal : which) std::printf("  %s\n", terminal.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Share, EveryTerminal, testing::Range(0, Shares));

}  // namespace
}  // namespace con
