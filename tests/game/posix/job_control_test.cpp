// The game among a shell's jobs, as a player meets it: a real interactive
// bash on a pseudo-terminal, driven by typing, with `sleep` run the same
// way beside it as the measure of what a job does.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/pty_terminal.h"
#include "tests/support/temp_files.h"

namespace {

const std::string Game = GAME_BINARY;
const std::string Data = DATA_DIR;

// A process's state letter ("T": stopped, "Z": ended, not yet reaped).
std::string StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line.substr(close + 2, 1) : "";
}

// The live processes whose command name is `name` (an ended one its shell
// has not reaped yet is not).
std::vector<pid_t> ProcessesNamed(const std::string& name) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    if (std::getline(comm, command) && command == name && StateOf(std::stoi(pid)) != "Z")
      found.push_back(std::stoi(pid));
  }
  return found;
}

// The processes' states, for a failure's message.
std::string States(const std::string& name) {
  std::string states;
  for (pid_t pid : ProcessesNamed(name)) states += StateOf(pid) + " ";
  return states;
}

// Reading the terminal meanwhile, as a terminal does.
bool GoneWithin(PtyTerminal& term, const std::string& name, int milliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ProcessesNamed(name).empty()) return true;
    term.Drain(20);
  }
  return false;
}

// A program started from a shell under a name of its own, so the test can
// find it; what is left of it is killed at the end.
class Job {
 public:
  Job(const std::string& target, const std::string& tag) : folder_(test_files::UniqueTempPath("job_")) {
    std::filesystem::create_directory(folder_);
    static int count = 0;
    name_ = tag + std::to_string(getpid() % 100000) + "_" + std::to_string(count++);
    std::filesystem::create_symlink(target, folder_ / name_);
  }
  ~Job() {
    for (pid_t pid : ProcessesNamed(name_)) kill(pid, SIGKILL);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Path() const { return (folder_ / name_).string(); }
  const std::string& Name() const { return name_; }

 private:
  std::filesystem::path folder_;
  std::string name_;
};

// An interactive bash on the terminal, its prompt "ready> ".
void StartShell(PtyTerminal& term) {
  term.Start("/bin/bash", {"--norc", "--noprofile", "-i"}, Data);
  term.Type("export PS1='ready> '\r");
  ASSERT_TRUE(term.WaitForText("ready> "));
}

// The shell's prompt after `marker` on the screen: the shell reads again
// (what is typed before that, a shell taking the terminal back may flush).
bool PromptAfter(PtyTerminal& term, const std::string& marker) {
  bool shown = term.WaitUntil([&] {
    std::string screen = term.Screen();
    size_t at = screen.rfind(marker);
    return at != std::string::npos && screen.find("ready>", at) != std::string::npos;
  });
  term.Drain(200);
  return shown;
}

struct Program {
  const char* name;
  std::string target, command;  // the command after the program's path
  bool draws;                   // the game: its lives counter at the top left once it runs
};

struct Ending {
  const char* name;
  // What the player types once the program is stopped.
  const char* typed;
};

TEST(JobControl, AStoppedGameEndsAsAStoppedSleepDoes) {
  const Program programs[] = {
      {"sleep", "/bin/sleep", " 100", false},
      {"the game", Game, "", true},
  };
  const Ending endings[] = {
      // bash sends TERM, then CONT.
      {"kill %1", "kill %1\r"},
      {"kill -HUP %1", "kill -HUP %1\r"},
      // The shell the job was stopped in goes (bash wants to be told twice):
      // the kernel sends the orphaned, stopped group HUP, then CONT.
      {"its shell exits", "exit\rexit\r"},
  };
  for (const Program& program : programs)
    for (const Ending& ending : endings) {
      SCOPED_TRACE(std::string(program.name) + ", " + ending.name);
      Job job(program.target, program.name[0] == 's' ? "jobsleep" : "jobgame");
      PtyTerminal term(80, 45);
      StartShell(term);
      bool inner = std::string(ending.name) == "its shell exits";
      if (inner) {
        term.Type("bash --norc --noprofile -i\r");
        ASSERT_TRUE(PromptAfter(term, "--noprofile -i")) << term.Screen();
      }
      term.Type(job.Path() + program.command + "\r");
      if (program.draws) {
        ASSERT_TRUE(term.WaitUntil([&] { return term.Row(0).substr(0, 3) == "10 "; })) << term.Screen();
      } else {
        term.Drain(300);
      }
      ASSERT_FALSE(ProcessesNamed(job.Name()).empty()) << term.Screen();
      term.Type("\x1a");  // Ctrl+Z
      ASSERT_TRUE(PromptAfter(term, "Stopped")) << term.Screen();
      term.Type(ending.typed);
      EXPECT_TRUE(GoneWithin(term, job.Name(), 2000)) << States(job.Name()) << "still there:\n" << term.Screen();
    }
}

}  // namespace

// The device-attributes questions the terminal has read.
size_t QuestionsReceived(const PtyTerminal& term) {
  size_t count = 0;
  for (size_t at = term.Received().find("\x1b[c"); at != std::string::npos; at = term.Received().find("\x1b[c", at + 1))
    ++count;
  return count;
}

// Ctrl+Z typed just as the terminal answers one of the game's questions
// about the frames (a terminal on this machine answers within a
// millisecond): the game stops at once, however the answer and the stop
// meet, and a shell's `kill %1` then ends it as it ends `sleep`.
TEST(JobControl, CtrlZStopsTheGameAtOnceWhileItsQuestionIsAnswered) {
  Job job(Game, "jobgame");
  PtyTerminal term(80, 45);
  StartShell(term);
  term.Type(job.Path() + "\r");
  ASSERT_TRUE(term.WaitUntil([&] { return term.Row(0).substr(0, 3) == "10 "; })) << term.Screen();
  constexpr int Stops = 20;
  // A stop that waits for an answer already gone takes a second; one that
  // does not, a few milliseconds, more under the sanitizers beside forty
  // other games or in a cross build (run under a processor emulator, or
  // i386 under qemu where the kernel refuses 32-bit programs).
  constexpr long long LongestStopMs = GAME_UNDER_SANITIZERS || GAME_UNDER_EMULATOR ? 300 : 100;
  int slow = 0;
  long long slowest_ms = 0;
  for (int stop = 0; stop < Stops; ++stop) {
    // The emulator answers a question as it reads it: Ctrl+Z goes right
    // behind that answer.
    size_t questions = QuestionsReceived(term);
    ASSERT_TRUE(term.WaitUntil([&] { return QuestionsReceived(term) > questions; })) << "no question in 5 s";
    auto typed = std::chrono::steady_clock::now();
    term.Type("\x1a");
    std::vector<pid_t> game = ProcessesNamed(job.Name());
    ASSERT_EQ(game.size(), 1u);
    // The terminal reads on meanwhile, as a terminal does.
    term.WaitUntil([&] { return StateOf(game[0]) == "T"; }, 3000);
    long long took_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - typed).count();
    slowest_ms = std::max(slowest_ms, took_ms);
    if (took_ms > LongestStopMs) ++slow;
    ASSERT_TRUE(PromptAfter(term, "Stopped")) << term.Screen();
    if (stop + 1 < Stops) {
      // Its lives counter drawn again: it runs.
      term.ClearScreen();
      term.Type("fg\r");
      ASSERT_TRUE(term.WaitUntil([&] { return isdigit(static_cast<unsigned char>(term.Row(0)[0])) != 0; }))
          << term.Screen();
    }
  }
  EXPECT_EQ(slow, 0) << "stops over " << LongestStopMs << " ms of " << Stops << ", the slowest " << slowest_ms << " ms";
  term.Type("kill %1\r");
  EXPECT_TRUE(GoneWithin(term, job.Name(), 2000)) << States(job.Name());
}

// Whether a row of the screen starts with `text`: a command's output (the
// rest of the row may still show the game's picture).
bool ShowsLine(const PtyTerminal& term, const std::string& text) {
  for (int row = 0; row < 45; ++row)
    if (term.Row(row).compare(0, text.size(), text) == 0) return true;
  return false;
}

// On a far line the game keeps one question about its frames in flight
// most of the time, and waits for its answer before it gives the
// terminal back. A command the player types for the shell 150 ms after
// Ctrl+Z or Escape, while that answer is 300 ms on its way, reaches the
// shell and runs; the answer does not.
TEST(JobControl, WhatIsTypedForTheShellWhileTheGameWaitsForItsAnswerRuns) {
  for (const char* leaving : {"\x1a", "\x1b"}) {
    SCOPED_TRACE(leaving[0] == '\x1a' ? "Ctrl+Z" : "Escape");
    Job job(Game, "jobgame");
    PtyTerminal term(80, 45);
    StartShell(term);
    term.Type(job.Path() + "\r");
    ASSERT_TRUE(term.WaitUntil([&] { return term.Row(0).substr(0, 3) == "10 "; })) << term.Screen();
    term.HoldAnswers();
    size_t questions = QuestionsReceived(term);
    ASSERT_TRUE(term.WaitUntil([&] { return QuestionsReceived(term) > questions; })) << "no question in 5 s";
    term.Type(leaving);
    term.Drain(150);
    term.Type("echo HEL''LO\r");
    term.Drain(150);
    term.SendHeldAnswers();
    EXPECT_TRUE(term.WaitUntil([&] { return ShowsLine(term, "HELLO"); }, 3000)) << term.Screen();
    EXPECT_EQ(term.Screen().find("command not found"), std::string::npos) << term.Screen();
  }
}
