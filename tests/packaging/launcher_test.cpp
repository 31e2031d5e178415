// The launcher as a player meets it in a terminal smaller than the field
// (80x24, as most terminals open): it asks the terminal to grow, says what
// the game needs, and waits for a resize, Enter, or q; after the game the
// prompt starts below the field.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/addr2line.h"
#include "tests/support/pty_terminal.h"
#include "tests/support/temp_files.h"
#include "tests/support/terminal_checks.h"

namespace {

const std::string Build = BUILD_DIR;
const std::string Cmake = CMAKE_COMMAND;

// The game installed under a prefix of its own, as `make install` does.
class Installed {
 public:
  Installed() { CommandOutput(Cmake + " --install " + Build + " --prefix " + root_.Path() + " >/dev/null 2>&1"); }
  std::string Launcher() const { return root_.Path() + "/games/starfall"; }

 private:
  TempFolder root_;
};

bool ShowsTheGame(PtyTerminal& term) { return term.Row(0).substr(0, 3) == "10 "; }
bool ShowsTheMessage(PtyTerminal& term) {
  // In one line of the terminal.
  for (int row = 0; row < 24; ++row)
    if (term.Row(row).find("starfall needs 80x45, this terminal is 80x24: resize it, Enter plays, q leaves") == 0)
      return true;
  return false;
}

TEST(Launcher, ATerminalSmallerThanTheField) {
  Installed game;
  struct Case {
    const char* name;
    bool grows;        // the terminal honours the grow request
    const char* then;  // typed at the message ("" for a resize to 100x50)
    bool plays;
  } cases[] = {
      {"a resize that fits starts it", false, "", true},
      {"Enter starts it anyway", false, "\r", true},
      {"q leaves", false, "q", false},
      {"Escape leaves", false, "\x1b", false},
      {"a terminal that grows when asked starts it at once", true, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal term(80, 24);
    termios before = term.Modes();
    if (c.grows) term.GrowOnRequest();
    term.Start(game.Launcher(), {}, "/");
    if (c.then != nullptr) {
      ASSERT_TRUE(term.WaitUntil([&] { return ShowsTheMessage(term); })) << term.Screen();
      term.Drain(300);
      EXPECT_FALSE(ShowsTheGame(term)) << "nothing of the game before it starts";
      if (*c.then == '\0')
        term.Resize(100, 50);
      else
        term.Type(c.then);
    }
    if (!c.plays) {
      EXPECT_EQ(term.WaitForExit(), 0);
      ExpectModesRestored(before, term.Modes());
      continue;
    }
    ASSERT_TRUE(term.WaitUntil([&] { return ShowsTheGame(term); })) << term.Screen();
    term.Type("\x1b");
    EXPECT_EQ(term.WaitForExit(), 0);
    ExpectModesRestored(before, term.Modes());
  }
}

// After Escape the last frame stays, and the prompt's line is the one below
// the field (its 45 rows), not the middle of the last frame.
TEST(Launcher, ThePromptStartsBelowTheField) {
  Installed game;
  PtyTerminal term(100, 50);
  term.Start(game.Launcher(), {}, "/");
  ASSERT_TRUE(term.WaitUntil([&] { return ShowsTheGame(term); }));
  term.Type("\x1b");
  EXPECT_EQ(term.WaitForExit(), 0);
  int column, row;
  term.Cursor(column, row);
  EXPECT_EQ(row, 45);
  EXPECT_EQ(column, 0);
  // The ship, not the score: an enemy at the top can cover the score.
  std::string field;
  for (int y = 0; y < 45; ++y) field += term.Row(y) + "\n";
  EXPECT_NE(field.find("<#=#>"), std::string::npos) << "the last frame stays:\n" << field;
}

TEST(Launcher, HelpAndVersion) {
  Installed game;
  EXPECT_EQ(CommandOutput(game.Launcher() + " --version"), "starfall " PROJECT_VERSION "\n");
  std::string help = CommandOutput(game.Launcher() + " --help");
  for (const char* part : {"Escape", "Space", "80 columns by 45 rows", "share/games/starfall"})
    EXPECT_NE(help.find(part), std::string::npos) << part << " in:\n" << help;
  EXPECT_EQ(CommandOutput(game.Launcher() + " --bogus 2>/dev/null; echo $?"), "2\n");
}

}  // namespace
