// The game and the terminal's answers to its start-up questions, as a slow
// link or a busy terminal delivers them: at once, late, in pieces, or
// never. An Escape typed around them is never lost, and nothing the
// terminal sends is left for the shell.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <string>

#include "tests/support/pictures.h"
#include "tests/support/pty_terminal.h"
#include "tests/support/temp_files.h"
#include "tests/support/terminal_checks.h"

namespace {

const std::string Game = GAME_BINARY;
const std::string Data = DATA_DIR;

// How soon after the later of an Escape and the answers the game has
// ended: a lone Escape is known 50 ms after it came, and the game looks
// at the keys once a tick (60 ms), so up to 110 ms, and the way out after
// that; a busy machine adds a little.
constexpr long long EscapeEndsWithinMs = 150;

long long NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

struct Answers {
  const char* name;
  int late_ms;  // after the questions; -1: never
  int pieces, pause_ms;
};
const Answers AnswerCases[] = {
    {"answers at once", 0, 1, 0},       {"answers 50 ms late", 50, 1, 0},     {"answers 100 ms late", 100, 1, 0},
    {"answers 400 ms late", 400, 1, 0}, {"answers 1000 ms late", 1000, 1, 0}, {"answers in three pieces", 50, 3, 100},
    {"never answers", -1, 1, 0},
};

// Holds the answers until the questions have all been asked (the last
// is the device attributes, answered "CSI ? ... c").
bool WaitForTheQuestions(PtyTerminal& term) {
  return term.WaitUntil([&] {
    const std::string& held = term.HeldAnswers();
    return held.find("\x1b[?") != std::string::npos && held.back() == 'c';
  });
}

// Sends the held answers `answers.late_ms` after `asked_at`; when they went.
long long Answer(PtyTerminal& term, const Answers& answers, long long asked_at) {
  if (answers.late_ms < 0) return -1;
  long long due = asked_at + answers.late_ms;
  if (due > NowMs()) term.Drain(static_cast<int>(due - NowMs()));
  term.SendHeldAnswers(answers.pieces, answers.pause_ms);
  return NowMs();
}

TEST(StartupAnswers, EscapeIsNeverLostAmongThem) {
  enum class When { BeforeTheStart, AtOnce, WhileTheAnswersAreDue };
  const struct {
    const char* name;
    When when;
  } escapes[] = {{"Escape queued before the start", When::BeforeTheStart},
                 {"Escape typed at once", When::AtOnce},
                 {"Escape typed while the answers are due", When::WhileTheAnswersAreDue}};
  TempFolder folder;
  CopyPictures(Data, folder);
  for (const auto& escape : escapes)
    for (const Answers& answers : AnswerCases) {
      SCOPED_TRACE(std::string(escape.name) + ", " + answers.name);
      PtyTerminal term(80, 45);
      term.HoldAnswers();
      long long escape_at = 0;
      if (escape.when == When::BeforeTheStart) term.Type("\x1b"), escape_at = NowMs();
      term.Start(Game, {}, folder.Path());
      if (escape.when == When::AtOnce) term.Type("\x1b"), escape_at = NowMs();
      ASSERT_TRUE(WaitForTheQuestions(term));
      long long asked_at = NowMs();
      if (escape.when == When::WhileTheAnswersAreDue) {
        term.Drain(20);
        term.Type("\x1b"), escape_at = NowMs();
      }
      long long answered_at = Answer(term, answers, asked_at);
      EXPECT_EQ(term.WaitForExit(3000), 0) << "Escape ended the game";
      long long ended_at = NowMs();
      if (GAME_UNDER_SANITIZERS) continue;  // the limits are for the game at its own speed
      if (answered_at >= 0) {
        EXPECT_LE(ended_at - std::max(escape_at, answered_at), EscapeEndsWithinMs)
            << "after the later of Escape and the answers";
      } else {
        EXPECT_LE(ended_at - escape_at, 1100) << "after Escape, with no answer ever";
      }
    }
}

// A game that ends at once (a missing picture) on a link slower than the
// start-up wait: the answers still on their way are read before the
// terminal is given back, never left for the shell.
TEST(StartupAnswers, LateAnswersAreNotLeftForTheShell) {
  TempFolder empty;  // no pictures: a report and 217 at once
  for (int late_ms : {50, 100, 400}) {
    SCOPED_TRACE("answers " + std::to_string(late_ms) + " ms late");
    PtyTerminal term(80, 45);
    term.HoldAnswers();
    term.Start(Game, {}, empty.Path());
    ASSERT_TRUE(WaitForTheQuestions(term));
    Answer(term, Answers{"", late_ms, 1, 0}, NowMs());
    EXPECT_EQ(term.WaitForExit(3000), 217);
    EXPECT_EQ(term.UnreadInput(), "") << "what the shell would read";
  }
}

}  // namespace

namespace {

// Ctrl+Z where the game leads its own session (as under `ssh -t host
// game`) stops nothing, but the game still waits for the answer it is
// owed before lending the terminal; an arrow typed meanwhile, on a
// terminal that never answers, is kept for the game.
TEST(WayOut, KeysTypedWhileASuspensionWaitsForAnAnswerAreKept) {
  TempFolder folder;
  CopyPictures(Data, folder);
  PtyTerminal term(80, 45);
  term.HoldAnswers();
  term.Start(Game, {}, folder.Path());
  auto ship_tip = [&] { return static_cast<int>(term.Row(19).find('^')); };
  ASSERT_TRUE(term.WaitUntil([&] { return ship_tip() >= 0; }));
  int tip = ship_tip();
  term.Type("\x1a");
  term.Drain(50);
  term.Type("\x1b[C");
  EXPECT_TRUE(term.WaitUntil([&] { return ship_tip() > tip; }, 3000)) << "the Right arrow was lost";
  term.Type("\x1b");
  EXPECT_EQ(term.WaitForExit(), 0);
}

// Under the kitty keyboard protocol a key's release comes after its press;
// after Ctrl+Z, Ctrl+C or Ctrl+\ the game pops the protocol, and a release
// already encoded under it must not reach the shell (nor after Escape).
TEST(WayOut, KeyReportsInFlightAreNotLeftForTheShell) {
  const struct {
    const char* name;
    std::string press, release;  // Left Ctrl is held around the Ctrl+ keys
    int ends;                    // 0: stops; else the exit status or -signal
  } keys[] = {
      {"Ctrl+Z", "\x1b[57442;5u\x1b[122;5u", "\x1b[122;5:3u\x1b[57442;1:3u", 0},
      {"Ctrl+C", "\x1b[57442;5u\x1b[99;5u", "\x1b[99;5:3u\x1b[57442;1:3u", -SIGINT},
      {"Ctrl+\\", "\x1b[57442;5u\x1b[92;5u", "\x1b[92;5:3u\x1b[57442;1:3u", -SIGQUIT},
      {"Escape", "\x1b[27u", "\x1b[27;1:3u", 1000},
  };
  TempFolder folder;
  CopyPictures(Data, folder);
  for (const auto& key : keys)
    for (int attempt = 0; attempt < 13; ++attempt) {
      SCOPED_TRACE(std::string(key.name) + ", try " + std::to_string(attempt));
      PtyTerminal term(80, 45);
      term.SpeakKeyboardProtocol();
      term.Start(Game, {}, folder.Path(), PtyTerminal::Session::Job);
      ASSERT_TRUE(term.WaitUntil([&] { return term.Row(0).substr(0, 3) == "10 "; }));
      // The release a moment after the press, before the terminal has seen
      // anything the game sent since (it is still encoded the old way).
      term.Type(key.press);
      usleep(3000);
      term.Type(key.release);
      if (key.ends == 0) {
        ASSERT_TRUE(term.WaitUntil([&] { return term.Stopped(); }));
        term.Drain(50);
      } else {
        int died_of = 0;
        int status = term.WaitForExit(3000, &died_of);
        EXPECT_EQ(key.ends == 1000 ? status : -died_of, key.ends == 1000 ? 0 : key.ends);
      }
      EXPECT_EQ(term.UnreadInput(), "") << "what the shell would read";
    }
}

// A synchronized update is ended only where one was begun: the terminal
// does not support them here, so none is begun, and none ended.
TEST(WayOut, NoSynchronizedUpdateEndsThatWasNotBegun) {
  TempFolder folder;
  CopyPictures(Data, folder);
  PtyTerminal term(80, 45);
  term.Start(Game, {}, folder.Path());
  ASSERT_TRUE(term.WaitUntil([&] { return term.Row(0).substr(0, 3) == "10 "; }));
  term.Type("\x1b");
  EXPECT_EQ(term.WaitForExit(), 0);
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = term.Received().find(what); at != std::string::npos; at = term.Received().find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\x1b[?2026l"), count("\x1b[?2026h"));
}

}  // namespace

namespace {

// The terminal goes (its window closed, the link dropped) while the game
// ignores the hangup signal: reading it fails, and the game ends as the
// hangup would have ended it, at once, instead of playing on blind.
TEST(WayOut, ATerminalThatIsGoneEndsTheGame) {
  TempFolder folder;
  CopyPictures(Data, folder);
  PtyTerminal term(80, 45);
  term.IgnoreHangUp();
  term.Start(Game, {}, folder.Path());
  ASSERT_TRUE(term.WaitUntil([&] { return term.Row(0).substr(0, 3) == "10 "; }));
  term.Close();
  int died_of = 0;
  EXPECT_EQ(term.WaitForExit(1000, &died_of, PtyTerminal::Reading::No), -1) << "ended by a signal within 1 s";
  EXPECT_EQ(died_of, SIGHUP);
}

}  // namespace

namespace {

// Memory runs out as the game plays (an address space just above what it
// needs): the report and 217, the terminal's modes back and the keyboard
// protocol popped, whichever allocation fails, the last frame's included.
// Where memory runs out during start-up, before the layer that reports
// exceptions is up, the early error's number is the status (203), and the
// terminal is back all the same.
// One game under an address-space limit: whether the field was drawn, and
// how it ended (checked: a status it may end with, the terminal back).
struct LimitedRun {
  bool Drawn = false;
  int Status = -1;
  bool Reported = false;
};

LimitedRun PlayWithin(size_t kib, const TempFolder& folder) {
  SCOPED_TRACE(std::to_string(kib) + " KiB of address space");
  LimitedRun run;
  PtyTerminal term(80, 45);
  termios before = term.Modes();
  term.SpeakKeyboardProtocol();
  term.LimitAddressSpace(kib * 1024);
  term.Start(Game, {}, folder.Path());
  // Drawn: the field is on the screen, or was (its ship went out) before
  // a report took its place.
  run.Drawn = term.WaitUntil(
      [&] { return term.Row(0).substr(0, 3) == "10 " || term.Received().find("<#=#>") != std::string::npos; }, 1500);
  for (int i = 0; i < 6 && run.Drawn; ++i) {
    term.Type(i % 2 ? " " : "\x1b[C");
    term.Drain(60);
  }
  term.Type("\x1b");
  run.Status = term.WaitForExit(3000);
  if (run.Drawn) {
    EXPECT_TRUE(run.Status == 0 || run.Status == 217) << "status " << run.Status;
  } else {
    EXPECT_TRUE(run.Status == 0 || run.Status == 217 || run.Status == 203) << "status " << run.Status;
  }
  if (run.Status == 217) {
    EXPECT_NE(term.Screen().find("EOutOfMemory : Out of memory"), std::string::npos) << term.Screen();
    run.Reported = run.Drawn;
  }
  ExpectModesRestored(before, term.Modes());
  const std::string& sent = term.Received();
  size_t pushed = sent.find("\x1b[>15u");
  if (pushed != std::string::npos) {
    EXPECT_NE(sent.find("\x1b[<u", pushed), std::string::npos) << "protocol popped";
  }
  return run;
}

// The limits tried: a few below the least the field is drawn with (found
// by halving), and that least and the ones just above it, where memory
// runs out as the game plays.
TEST(WayOut, RunningOutOfMemoryMidGame) {
  if (GAME_UNDER_SANITIZERS) GTEST_SKIP() << "the sanitizers need an address space no limit allows";
  TempFolder folder;
  CopyPictures(Data, folder);
  size_t low = 1500, high = 3000;  // KiB: not drawn at low, drawn at high
  ASSERT_FALSE(PlayWithin(low, folder).Drawn);
  ASSERT_TRUE(PlayWithin(high, folder).Drawn);
  while (high - low > 4) {
    size_t middle = (low + high) / 2;
    (PlayWithin(middle, folder).Drawn ? high : low) = middle;
  }
  for (size_t kib = 1500; kib < low; kib += 100) PlayWithin(kib, folder);
  int reported = 0;
  for (size_t kib = high; kib <= high + 48; kib += 4) reported += PlayWithin(kib, folder).Reported ? 1 : 0;
  EXPECT_GT(reported, 0) << "no limit from " << high << " KiB ran out of memory in the middle of a game";
}

}  // namespace
