// The console on a real terminal: a pseudo-terminal, read back through a
// terminal emulator.
#include <gtest/gtest.h>
#include <termios.h>

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

#include "tests/support/pty_terminal.h"
#include "tests/support/terminal_checks.h"

namespace {

const std::string Probe = CONSOLE_PROBE;

TEST(TerminalConsole, DrawsCellsAndColoursAndRestoresTheTerminal) {
  PtyTerminal term(40, 12);
  termios before = term.Modes();
  term.Start(Probe, {"frame"}, ".");
  ASSERT_TRUE(term.WaitForText("white"));
  EXPECT_EQ(term.Row(0).substr(0, 4), "red ");
  EXPECT_EQ(term.Foreground(0, 0), 1) << "red";
  EXPECT_EQ(term.Foreground(0, 1), 15) << "bright white";
  // Cell bytes never act as controls: ESC shows as a glyph, not a clear.
  EXPECT_EQ(term.Row(1).substr(0, 19), "white \u20AC\u263A\u2190[2J ");
  EXPECT_EQ(term.Modes().c_lflag & ECHO, 0u) << "raw while running";

  term.Type("\x1b[A");
  term.Type("x");
  ASSERT_TRUE(term.WaitForText("0 72 120"));
  term.Type("\x1b");
  ASSERT_TRUE(term.WaitForText("0 72 120 27")) << "a lone Escape arrives without more keys";
  term.Type("\x1b");
  term.Drain(100);
  term.Type("x");
  ASSERT_TRUE(term.WaitForText("0 72 120 27 27 120")) << "Escape, a pause, then x is not Alt+x";
  term.Type("\x1bx");
  ASSERT_TRUE(term.WaitForText("0 72 120 27 27 120 0 45")) << "Escape and x together are Alt+x";

  term.Type("q");
  EXPECT_EQ(term.WaitForExit(), 0);
  ExpectModesRestored(before, term.Modes());
}

// The keys come by the terminal's own description: the same bytes are
// another key on another terminal, and a terminal's own strings are read.
TEST(TerminalConsole, KeysAreReadByTheTerminalsDescription) {
  struct Case {
    const char* terminal;
    const char* bytes;
    const char* read;
  } cases[] = {
      {"xterm-256color", "\x1b[P", "0 59"},  // F1
      {"cons25", "\x1b[P", "0 62"},          // F4 on the FreeBSD console
      {"linux", "\x1b[[A", "0 59"},          // F1 on the Linux console
      {"rxvt-unicode", "\x1b[7$", "0 71"},   // Shift+Home
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.terminal);
    PtyTerminal term(40, 12);
    term.NameTerminal(c.terminal);
    term.Start(Probe, {"frame"}, ".");
    ASSERT_TRUE(term.WaitForText("white"));
    term.Type(c.bytes);
    term.Type("x");
    ASSERT_TRUE(term.WaitForText(std::string(c.read) + " 120")) << term.Row(3);
    term.Type("q");
    EXPECT_EQ(term.WaitForExit(), 0);
  }
}

// The keypad mode goes out as the description says (its keypad-transmit
// and keypad-local strings), and not at all where it names none; a name
// with no description gets the application keypad.
TEST(TerminalConsole, TheKeypadModeIsTheDescriptions) {
  struct Case {
    const char* terminal;
    const char* on;
    const char* off;  // both empty: none sent
  } cases[] = {
      {"xterm-256color", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"},
      {"linux", "", ""},
      {"no-such-terminal", "\x1b=", "\x1b>"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.terminal);
    PtyTerminal term(40, 12);
    term.NameTerminal(c.terminal);
    term.Start(Probe, {"frame"}, ".");
    ASSERT_TRUE(term.WaitForText("white"));
    term.Type("q");
    EXPECT_EQ(term.WaitForExit(), 0);
    const std::string& sent = term.Received();
    if (*c.on == '\0') {
      EXPECT_EQ(sent.find("\x1b="), std::string::npos);
      EXPECT_EQ(sent.find("\x1b>"), std::string::npos);
      continue;
    }
    size_t on = sent.find(c.on);
    ASSERT_NE(on, std::string::npos);
    EXPECT_GT(sent.rfind(c.off), on);
  }
}

// Only a terminal that says its background is dark shows the console's own
// colours as its defaults. On a light one, or one that does not answer
// (urxvt, tmux in a light xterm), every cell the console drew is painted
// in the console's colours, foreground and background, so white pictures
// never vanish into the terminal's own background.
TEST(TerminalConsole, OnlyADarkBackgroundKeepsTheTerminalsDefaults) {
  struct Case {
    const char* name;
    std::string answer;
    bool painted;
  } cases[] = {{"dark", "rgb:0000/0000/0000", false}, {"light", "rgb:ffff/ffff/ffff", true}, {"silent", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal term(40, 12);
    term.AnswerBackground(c.answer);
    term.Start(Probe, {"frame"}, ".");
    ASSERT_TRUE(term.WaitForText("white"));
    term.Drain(150);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(term.Foreground(x, 0), 1) << "red";
    for (int x = 0; x < 5; ++x) EXPECT_EQ(term.Foreground(x, 1), 15) << "white";
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 40; ++x) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        ASSERT_EQ(term.Background(x, y), c.painted ? 0 : -1) << (c.painted ? "black behind every cell" : "default");
      }
    term.Type("q");
    EXPECT_EQ(term.WaitForExit(), 0);
  }
}

TEST(TerminalConsole, IdenticalFramesSendAlmostNothing) {
  PtyTerminal term(80, 25);
  term.Start(Probe, {"frame"}, ".");
  ASSERT_TRUE(term.WaitForText("white"));
  term.Drain(200);
  size_t settled = term.Received().size();
  term.Drain(600);  // about ten more frames, each cleared and redrawn
  EXPECT_LT(term.Received().size() - settled, 16u);
  term.Type("q");
  EXPECT_EQ(term.WaitForExit(), 0);
}

TEST(TerminalConsole, ScrollsTheWindow) {
  PtyTerminal term(30, 6);
  term.Start(Probe, {"scroll"}, ".");
  ASSERT_TRUE(term.WaitForText("line 8"));
  EXPECT_EQ(term.Screen(), "line 4\nline 5\nline 6\nline 7\nline 8\n\n");
  int column, row;
  term.Cursor(column, row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 5);
  term.Type("q");
  EXPECT_EQ(term.WaitForExit(), 0);
}

// A terminal that claims the largest size there is (65535 by 65535) gets
// the largest window the console holds: the probe draws, reads keys and
// ends as anywhere else.
TEST(TerminalConsole, AHugeClaimedSizeIsClipped) {
  PtyTerminal term(40, 12);
  term.ClaimSize(65535, 65535);
  termios before = term.Modes();
  term.Start(Probe, {"frame"}, ".");
  ASSERT_TRUE(term.WaitForText("white", 10000));
  term.Type("x");
  ASSERT_TRUE(term.WaitForText("120", 10000));
  term.Type("q");
  EXPECT_EQ(term.WaitForExit(10000), 0);
  ExpectModesRestored(before, term.Modes());
}

// Writing past the last row scrolls the whole window, the terminal's older
// text with it, as on the console: the screen is what a plain terminal
// shows for the same output.
TEST(TerminalConsole, WritingPastTheLastRowMovesOlderTextUp) {
  const std::string shell = "$ ls\r\nfile-a  file-b\r\n$ probe\r\n";
  PtyTerminal term(30, 6);
  term.Feed(shell);
  term.Start(Probe, {"append"}, ".");
  ASSERT_TRUE(term.WaitForText("line 6"));
  term.Drain(100);
  VirtualScreen plain(30, 6);
  plain.Feed(shell);
  for (int i = 1; i <= 6; ++i) plain.Feed("line " + std::to_string(i) + "\r\n");
  EXPECT_EQ(term.Screen(), plain.Screen());
  term.Type("q");
  EXPECT_EQ(term.WaitForExit(), 0);
}

TEST(TerminalConsole, AResizedTerminalIsRepaintedWithinItsNewSize) {
  PtyTerminal term(40, 12);
  term.Start(Probe, {"frame"}, ".");
  ASSERT_TRUE(term.WaitForText("white"));
  term.Type("x");
  ASSERT_TRUE(term.WaitForText("120"));
  term.Feed("\x1b[H\x1b[2Jleft over by the resize");
  term.Resize(3, 2);
  ASSERT_TRUE(term.WaitUntil([&] { return term.Screen() == "red\nwhi\n"; })) << term.Screen();
  term.Resize(40, 12);
  ASSERT_TRUE(term.WaitForText("120")) << "the window kept its bounds: " << term.Screen();
  term.Type("q");
  EXPECT_EQ(term.WaitForExit(), 0);
}

// Every signal that would end the program ends it as that signal does,
// with the terminal given back first: the modes as found, the keypad and
// the keyboard protocol's flags switched off.
TEST(TerminalConsole, EndingSignalsRestoreTheTerminal) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                            SIGXFSZ, SIGPWR, SIGSTKFLT, SIGIO, SIGSYS, SIGRTMIN, SIGRTMIN + 7, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signal_number));
    PtyTerminal term(40, 12);
    term.SpeakKeyboardProtocol();
    termios before = term.Modes();
    term.Start(Probe, {"frame"}, ".");
    ASSERT_TRUE(term.WaitForText("white"));
    term.Kill(signal_number);
    int died_of = 0;
    EXPECT_EQ(term.WaitForExit(5000, &died_of), -1);
    EXPECT_EQ(died_of, signal_number);
    ExpectModesRestored(before, term.Modes());
    const std::string& sent = term.Received();
    EXPECT_GT(sent.rfind("\x1b[<u"), sent.rfind("\x1b[>15u")) << "keyboard protocol popped";
    EXPECT_GT(sent.rfind("\x1b>"), sent.rfind("\x1b=")) << "keypad mode off";
  }
}

// A terminal that stops reading (a stalled link, a paused terminal) holds
// the program up in its writes; an ending signal still ends it in time and
// gives the modes back, even when the closing bytes cannot be written, and
// a second signal close behind the first changes nothing. The frames wait
// for the answer to a question the terminal no longer reads, so the
// closing bytes may still fit: then the way out asks its own and gives the
// answer up after its wait, a second, and no later.
TEST(TerminalConsole, EndingSignalsEndAProgramTheTerminalDoesNotRead) {
  constexpr int AnswerWaitMs = 1000;  // the least wait for an answer on the way out
  struct Case {
    const char* name;
    std::vector<int> signals;
  } cases[] = {{"one signal", {SIGTERM}}, {"two in a row", {SIGINT, SIGTERM}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal term(80, 25);
    termios before = term.Modes();
    term.Start(Probe, {"flood"}, ".");
    ASSERT_TRUE(term.WaitUntil([&] { return term.Row(3).find_first_not_of(" ") != std::string::npos; }));
    usleep(300 * 1000);  // not reading: the terminal's buffer fills up
    for (int signal_number : c.signals) {
      term.Kill(signal_number);
      usleep(20 * 1000);
    }
    int died_of = 0;
    EXPECT_EQ(term.WaitForExit(AnswerWaitMs + 500, &died_of, PtyTerminal::Reading::No), -1)
        << "ended by the signal, in time";
    EXPECT_EQ(died_of, c.signals[0]);
    ExpectModesRestored(before, term.Modes());
  }
}

// Sends `signal_number` to the program, as fast as it can, while it lives.
class SignalStorm {
 public:
  SignalStorm(PtyTerminal& term, int signal_number)
      : thread_([this, &term, signal_number] {
          while (running_) term.Kill(signal_number);
        }) {}
  ~SignalStorm() {
    running_ = false;
    thread_.join();
  }

 private:
  std::atomic<bool> running_{true};
  std::thread thread_;
};

// SIGCONT arriving while the program ends must not take the terminal again.
TEST(TerminalConsole, ContinueSignalsDuringTheExitLeaveTheTerminalAlone) {
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    PtyTerminal term(40, 12);
    termios before = term.Modes();
    term.Start(Probe, {"frame"}, ".");
    ASSERT_TRUE(term.WaitForText("white"));
    int status;
    {
      SignalStorm storm(term, SIGCONT);
      term.Type("q");
      status = term.WaitForExit();
    }
    EXPECT_EQ(status, 0);
    ExpectModesRestored(before, term.Modes());
  }
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Continues and stops back to back, as when a continue from elsewhere
// meets Ctrl+Z, while a shell takes the terminal at every stop: every stop
// leaves the terminal as it was found, the keyboard protocol popped as
// often as pushed; a continue in the background takes nothing; `fg` takes
// it again.
TEST(TerminalConsole, StopContinueStormsKeepTheTerminalInStep) {
  PtyTerminal term(40, 12);
  term.SpeakKeyboardProtocol();
  termios before = term.Modes();
  term.Start(Probe, {"frame"}, ".", PtyTerminal::Session::Job);
  ASSERT_TRUE(term.WaitForText("white"));
  const std::string push = "\x1b[>15u", pop = "\x1b[<u";
  int stops = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    for (int pair = 0; pair < 20; ++pair) {
      term.KillProgram(SIGCONT);
      term.KillProgram(SIGTSTP);
      usleep(10 * 1000);
    }
    term.Drain(300);
    ASSERT_TRUE(term.Stopped()) << "the last signal was a stop";
    ++stops;
    ExpectModesRestored(before, term.Modes());
    EXPECT_EQ(Count(term.Received(), push), Count(term.Received(), pop)) << "popped at the stop";
    term.KillProgram(SIGCONT);
    term.Drain(200);
    EXPECT_TRUE(term.Stopped()) << "continued in the background: stopped again";
    ExpectModesRestored(before, term.Modes());
    term.Foreground();
    term.Drain(300);
    ASSERT_FALSE(term.Stopped());
    EXPECT_EQ(term.Modes().c_lflag & ECHO, 0u) << "raw again";
    EXPECT_EQ(Count(term.Received(), push), Count(term.Received(), pop) + 1) << "pushed again";
  }
  RecordProperty("pushes", static_cast<int>(Count(term.Received(), push)));
  RecordProperty("pops", static_cast<int>(Count(term.Received(), pop)));
  term.Type("\x1b[113u");
  EXPECT_EQ(term.WaitForExit(), 0);
  EXPECT_EQ(Count(term.Received(), push), Count(term.Received(), pop));
  ExpectModesRestored(before, term.Modes());
}

TEST(TerminalConsole, CtrlZSuspendsWithTheTerminalRestoredAndResumesWithARepaint) {
  PtyTerminal term(40, 12);
  termios before = term.Modes();
  term.Start(Probe, {"frame"}, ".", PtyTerminal::Session::Job);
  ASSERT_TRUE(term.WaitForText("white"));
  term.Type("\x1a");
  ASSERT_TRUE(term.WaitUntil([&] { return term.Stopped(); }));
  ExpectModesRestored(before, term.Modes());

  term.ClearScreen();
  term.Foreground();
  ASSERT_TRUE(term.WaitForText("white")) << "repainted in full";
  EXPECT_EQ(term.Row(0).substr(0, 4), "red ");
  EXPECT_EQ(term.Modes().c_lflag & ECHO, 0u) << "raw again";
  term.Type("q");
  EXPECT_EQ(term.WaitForExit(), 0);
  ExpectModesRestored(before, term.Modes());
}

// The keys the terminal driver turns into signals (Ctrl+C, Ctrl+\, Ctrl+Z)
// do the same under the kitty keyboard protocol, where they come as key
// events and the driver never sees them.
TEST(TerminalConsole, InterruptQuitAndSuspendKeysInBothEncodings) {
  struct Case {
    const char* name;
    bool kitty;
    std::string bytes;
    int signal_number;
  } cases[] = {
      {"Ctrl+C", false, "\x03", SIGINT},   {"Ctrl+C, kitty", true, "\x1b[99;5u", SIGINT},
      {"Ctrl+\\", false, "\x1c", SIGQUIT}, {"Ctrl+\\, kitty", true, "\x1b[92;5u", SIGQUIT},
      {"Ctrl+Z", false, "\x1a", SIGTSTP},  {"Ctrl+Z, kitty", true, "\x1b[122;5u", SIGTSTP},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal term(40, 12);
    if (c.kitty) term.SpeakKeyboardProtocol();
    termios before = term.Modes();
    term.Start(Probe, {"frame"}, ".", PtyTerminal::Session::Job);
    ASSERT_TRUE(term.WaitForText("white"));
    term.Type(c.bytes);
    if (c.signal_number == SIGTSTP) {
      ASSERT_TRUE(term.WaitUntil([&] { return term.Stopped(); }));
      ExpectModesRestored(before, term.Modes());
      term.Foreground();
      ASSERT_TRUE(term.WaitUntil([&] { return !term.Stopped() && (term.Modes().c_lflag & ECHO) == 0; }));
      term.Type(c.kitty ? "\x1b[113u" : "q");
      EXPECT_EQ(term.WaitForExit(), 0);
    } else {
      int died_of = 0;
      EXPECT_EQ(term.WaitForExit(5000, &died_of), -1);
      EXPECT_EQ(died_of, c.signal_number);
    }
    ExpectModesRestored(before, term.Modes());
  }
}

// A program that leads its own session (ssh -t host game, xterm -e game)
// is never stopped: the system discards the stop. The game goes on, raw.
TEST(TerminalConsole, CtrlZThatCannotStopKeepsTheGameRaw) {
  PtyTerminal term(40, 12);
  termios before = term.Modes();
  term.Start(Probe, {"frame"}, ".", PtyTerminal::Session::Leader);
  ASSERT_TRUE(term.WaitForText("white"));
  term.Type("\x1a");
  term.Drain(200);
  EXPECT_FALSE(term.Stopped());
  EXPECT_EQ(term.Modes().c_lflag & (ECHO | ICANON), 0u) << "still raw";
  term.Type("x");
  ASSERT_TRUE(term.WaitForText("120")) << "keys arrive one by one";
  term.Type("q");
  EXPECT_EQ(term.WaitForExit(), 0);
  ExpectModesRestored(before, term.Modes());
}

// Nothing is drawn after the report, whatever the terminal does meanwhile.
TEST(TerminalConsole, AResizeDuringTheReportLeavesItOnTheScreen) {
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE(run);
    PtyTerminal term(60, 12);
    term.Start(Probe, {"frame"}, ".");
    ASSERT_TRUE(term.WaitForText("white"));
    int status;
    {
      SignalStorm storm(term, SIGWINCH);
      term.Type("f");
      status = term.WaitForExit();
    }
    EXPECT_EQ(status, 217);
    EXPECT_NE(term.Screen().find("EAccessViolation : Access violation"), std::string::npos) << term.Screen();
  }
}

TEST(TerminalConsole, FaultReportFollowsTheLastFrame) {
  PtyTerminal term(60, 12);
  termios before = term.Modes();
  term.Start(Probe, {"frame"}, ".");
  ASSERT_TRUE(term.WaitForText("white"));
  term.Type("k");
  ASSERT_TRUE(term.WaitForText("107"));
  term.Type("f");
  EXPECT_EQ(term.WaitForExit(), 217);
  EXPECT_EQ(term.Row(3).substr(0, 4), "107 ") << "the last frame stays";
  EXPECT_NE(term.Screen().find("EAccessViolation : Access violation"), std::string::npos) << term.Screen();
  EXPECT_EQ(term.Foreground(0, 4), -1) << "the report is in the terminal's own colours";
  ExpectModesRestored(before, term.Modes());
}

// As a kitty-protocol terminal: the flags are pushed after the start-up
// queries, every key is an event (Escape at once, whatever follows it;
// Alt+keypad composes), and the flags are popped on every way out.
TEST(TerminalConsole, KittyKeyboardProtocol) {
  struct Case {
    const char* name;
    std::function<void(PtyTerminal&)> end;
    int status;
  } cases[] = {
      {"q", [](PtyTerminal& term) { term.Type("\x1b[113u"); }, 0},
      {"a fault's report", [](PtyTerminal& term) { term.Type("\x1b[102u"); }, 217},
      {"SIGTERM", [](PtyTerminal& term) { term.Kill(SIGTERM); }, -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal term(40, 12);
    term.SpeakKeyboardProtocol();
    termios before = term.Modes();
    term.Start(Probe, {"frame"}, ".");
    ASSERT_TRUE(term.WaitForText("white"));
    EXPECT_NE(term.Received().find("\x1b[>15u"), std::string::npos) << "flags pushed";

    term.Type("\x1b[27ux");
    ASSERT_TRUE(term.WaitForText("27 120")) << "Escape, then x: no wait, no Alt+x";
    term.Type("\x1b[57443;3u\x1b[57405;131u\x1b[57405;131:3u\x1b[57404;131u\x1b[57404;131:3u\x1b[57443;1:3u");
    ASSERT_TRUE(term.WaitForText("27 120 65")) << "Alt, keypad 6 and 5, Alt released: A";

    c.end(term);
    EXPECT_EQ(term.WaitForExit(), c.status);
    const std::string& sent = term.Received();
    EXPECT_GT(sent.rfind("\x1b[<u"), sent.rfind("\x1b[>15u")) << "flags popped";
    ExpectModesRestored(before, term.Modes());
  }
}

// As a legacy terminal over a slow link, to a program busy when the bytes
// come: ESC and the rest of the arrow 10 to 40 ms apart are still the arrow.
TEST(TerminalConsole, SplitArrowsToABusyProgramStayArrows) {
  PtyTerminal term(80, 12);
  term.Start(Probe, {"busy"}, ".");
  ASSERT_TRUE(term.WaitUntil([&] { return term.Received().find("\x1b[?2026$p") != std::string::npos; }));
  term.Drain(300);
  std::string expected;
  for (int arrow = 0; arrow < 12; ++arrow) {
    term.Type("\x1b");
    term.Drain(10 + arrow % 4 * 10);
    term.Type("[A");
    term.Drain(120 + arrow * 7 % 50);
    expected += "0 72 ";
  }
  term.Type("\x1b[5;1R");  // a cursor report that comes late
  term.Drain(100);
  term.Type("x");
  expected += "120 ";
  ASSERT_TRUE(term.WaitUntil([&] { return term.Row(0).find("120") != std::string::npos; }));
  EXPECT_EQ(term.Row(0).substr(0, expected.size()), expected);
  term.Type("q");
  EXPECT_EQ(term.WaitForExit(), 0);
}

}  // namespace
