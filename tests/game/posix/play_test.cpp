// The game as a player meets it: in a pseudo-terminal of 80 by 45, read
// back through a terminal emulator.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/addr2line.h"
#include "tests/support/pictures.h"
#include "tests/support/pty_terminal.h"
#include "tests/support/report_pattern.h"
#include "tests/support/temp_files.h"
#include "tests/support/terminal_checks.h"

namespace {

const std::string Game = GAME_BINARY;
const std::string Data = DATA_DIR;

// A folder holding the game's own pictures.
// The column of the ship's tip ('^') on its row, or -1.
int ShipTip(PtyTerminal& term) { return static_cast<int>(term.Row(19).find('^')); }

TEST(Play, TheFieldAtStartAndTheKeys) {
  TempFolder folder;
  CopyPictures(Data, folder);
  PtyTerminal term(80, 45);
  termios before = term.Modes();
  term.Start(Game, {}, folder.Path());
  ASSERT_TRUE(term.WaitForText("10"));
  EXPECT_EQ(term.Row(0).substr(0, 3), "10 ");
  EXPECT_EQ(term.Foreground(0, 0), 1) << "the counter is red";
  EXPECT_EQ(ShipTip(term), 39 + 2) << "ship origin at column 40, row 20";
  EXPECT_EQ(term.Foreground(41, 19), 15);

  term.Type("\x1b[C");
  ASSERT_TRUE(term.WaitUntil([&] { return ShipTip(term) >= 44; }));
  int moved = ShipTip(term);
  ASSERT_TRUE(term.WaitUntil([&] { return ShipTip(term) > moved; })) << "one press keeps it moving";

  term.Type(" ");
  ASSERT_TRUE(term.WaitUntil([&] {
    int tip = ShipTip(term);
    return tip > 0 && term.Row(18)[static_cast<size_t>(tip)] == '*' && term.Row(3)[static_cast<size_t>(tip)] == '*';
  })) << term.Screen();

  term.Type("\x1b");
  EXPECT_EQ(term.WaitForExit(), 0);
  ExpectModesRestored(before, term.Modes());
}

// The most memory the process has held, in KiB (VmHWM).
long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

long long MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Escape, and how long the game takes to end after it.
long long EscapeToExit(PtyTerminal& term, int& status) {
  auto start = std::chrono::steady_clock::now();
  term.Type("\x1b");
  status = term.WaitForExit(10000);
  return MsSince(start);
}

// 12 MB of one letter, or of one endless control string, as fast as the
// terminal takes it: the game's memory stays small, and Escape after it
// (after the pause that gives the string up) ends the game at once.
TEST(Play, AFloodIsBounded) {
  struct Case {
    const char* name;
    std::string start;  // what the flood begins with
    char body;
    int pause_ms;  // before Escape
  } cases[] = {{"one letter", "", 'a', 0}, {"an endless string", "\x1b]", ' ', 1100}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    CopyPictures(Data, folder);
    PtyTerminal term(80, 45);
    termios before = term.Modes();
    term.Start(Game, {}, folder.Path());
    ASSERT_TRUE(term.WaitForText("10"));
    long start_kib = PeakKiB(term.ProgramPid());
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
      term.Type(c.start);
      const std::string chunk(4096, c.body);
      for (int i = 0; i < 3000; ++i) term.Type(chunk);
      flooding = false;
    });
    while (flooding) term.Drain(20);
    flood.join();
    term.Drain(c.pause_ms);
    long peak_kib = PeakKiB(term.ProgramPid());
    int status = -1;
    long long ms = EscapeToExit(term, status);
    EXPECT_EQ(status, 0);
    EXPECT_LT(ms, 1500) << "Escape waits behind at most half a buffer of letters";
    EXPECT_LT(peak_kib - start_kib, 4 * 1024) << "KiB grown under the flood";
    RecordProperty(std::string(c.name) + ": peak_kib", static_cast<int>(peak_kib));
    RecordProperty(std::string(c.name) + ": escape_to_exit_ms", static_cast<int>(ms));
    ExpectModesRestored(before, term.Modes());
  }
}

// An arrow held for 3 s, repeating 25 times a second: at most one of its
// repeats waits, so Escape typed as it is let go acts within 250 ms.
TEST(Play, AHeldKeyDoesNotPileUp) {
  TempFolder folder;
  CopyPictures(Data, folder);
  PtyTerminal term(80, 45);
  term.Start(Game, {}, folder.Path());
  ASSERT_TRUE(term.WaitForText("10"));
  for (int i = 0; i < 75; ++i) {
    term.Type("\x1b[C");
    term.Drain(40);
  }
  int status = -1;
  long long ms = EscapeToExit(term, status);
  EXPECT_EQ(status, 0);
  EXPECT_LT(ms, 250);
  RecordProperty("escape_to_exit_ms", static_cast<int>(ms));
}

// A ship whose picture holds every byte from 32 to 255 goes out in the
// codeset the locale names: UTF-8 as UTF-8; in Latin-1 its own byte where
// Latin-1 has the character and '?' where not, never a C1 control; in the
// C locale, ASCII.
TEST(Play, GlyphsGoOutInTheLocalesCodeset) {
  std::string picture;
  for (int b = 32; b < 256; ++b) picture += static_cast<char>(b) + std::string(b % 32 == 31 ? "\n" : "");
  struct Case {
    const char* locale;
    std::string present, absent;  // an e acute as sent, and as it is not
    int highest_byte;             // the highest byte outside 0x80..0x9F
  } cases[] = {
      {"C.UTF-8", "\xC3\xA9", "", 0xFF},
      {"en_US.ISO-8859-1", "\xE9", "\xC3\xA9", 0xFF},
      {"C", "?", "\xE9", 0x7E},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    TempFolder folder;
    CopyPictures(Data, folder);
    folder.Write("player_up.txt", picture);
    PtyTerminal term(80, 45);
    term.NameLocale(c.locale);
    term.Start(Game, {}, folder.Path());
    term.Drain(500);
    term.Type("\x1b");
    EXPECT_EQ(term.WaitForExit(), 0);
    const std::string& sent = term.Received();
    EXPECT_NE(sent.find(c.present), std::string::npos);
    if (!c.absent.empty()) {
      EXPECT_EQ(sent.find(c.absent), std::string::npos);
    }
    bool utf8 = std::string(c.locale) == "C.UTF-8";
    for (char sent_byte : sent) {
      auto byte = static_cast<unsigned char>(sent_byte);
      ASSERT_LE(byte, c.highest_byte);
      if (!utf8) {
        ASSERT_FALSE(byte >= 0x80 && byte <= 0x9F) << "a C1 control: " << int(byte);
      }
    }
  }
}

TEST(Play, LivesRunOutIntoGameOver) {
  TempFolder folder;
  CopyPictures(Data, folder);
  folder.Write("enemy.txt", std::string(120, '#') + "\n");  // wide enough to hit the ship every pass
  PtyTerminal term(80, 45);
  term.Start(Game, {}, folder.Path());
  EXPECT_EQ(term.WaitForExit(30000), 0);
  EXPECT_EQ(term.Row(0).substr(0, 11), "Game Over! ") << term.Screen();
  int column, row;
  term.Cursor(column, row);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 0);
}

// An enemy picture of 1 GiB, one endless line (a sparse file of zero
// bytes): each of the ten enemies reads only its first MiB, so the field
// comes up and Escape ends the game as with any picture.
TEST(Play, AHugePictureIsReadOnlyAsFarAsItCanBeShown) {
  TempFolder folder;
  CopyPictures(Data, folder);
  std::string enemy = folder.Path() + "/enemy.txt";
  ASSERT_EQ(truncate(enemy.c_str(), off_t{1} << 30), 0);
  PtyTerminal term(80, 45);
  term.Start(Game, {}, folder.Path());
  ASSERT_TRUE(term.WaitUntil([&] { return term.Row(0).substr(0, 3) == "10 "; }, 5000)) << term.Screen();
  term.Type("\x1b");
  EXPECT_EQ(term.WaitForExit(3000), 0);
}

TEST(Play, AMissingPictureIsReportedAtTheCursor) {
  TempFolder folder;
  PtyTerminal term(80, 45);
  term.Start(Game, {}, folder.Path());
  EXPECT_EQ(term.WaitForExit(), 217);
  std::string screen = term.Screen();
  std::regex report(
      "An unhandled exception occurred at \\$([0-9A-F]{8}) :\n"
      "EInOutError : File not found\n"
      "  \\$\\1\n"
      "  \\$[0-9A-F]{8}\n"
      "  \\$[0-9A-F]{8}\n\n");
  EXPECT_TRUE(std::regex_search(screen, report)) << screen;
}

TEST(Play, RedirectedOutputHoldsTheReportAlone) {
  TempFolder folder;
  PtyTerminal term(80, 45);
  termios before = term.Modes();
  term.Start("/bin/sh", {"-c", "exec " + Game + " > report.txt"}, folder.Path());
  EXPECT_EQ(term.WaitForExit(), 217);
  std::string report = ReadWholeFile(folder.Path() + "/report.txt");
  EXPECT_TRUE(std::regex_match(report, ReportOf("EInOutError : File not found", 2))) << report;
  EXPECT_EQ(term.Screen(), std::string(45, '\n')) << "the screen shows nothing of it";
  ExpectModesRestored(before, term.Modes());
}

TEST(Play, ReportAddressesNameTheCallChain) {
  TempFolder picture_only;
  picture_only.Write("player_up.txt", "^\n");
  struct Case {
    TempFolder* folder;
    std::vector<const char*> routines;
  } cases[] = {
      {nullptr, {"LoadFromFile", "AddFrame", "MainProgram"}},
      {&picture_only, {"LoadFromFile", "AddFrame", "CreateEnemies", "MainProgram"}},
  };
  for (auto& c : cases) {
    TempFolder empty;
    TempFolder& folder = c.folder != nullptr ? *c.folder : empty;
    std::string output = CommandOutput("cd " + folder.Path() + " && " + Game + " </dev/null; echo status $?");
    SCOPED_TRACE(output);
    EXPECT_NE(output.find("status 217"), std::string::npos);
    // The raise address, then every caller.
    std::vector<std::string> addresses;
    std::regex line("  \\$([0-9A-F]{8})\r\n");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
      addresses.push_back((*it)[1]);
    ASSERT_EQ(addresses.size(), c.routines.size());
    for (size_t i = 0; i < addresses.size(); ++i) {
      std::vector<CodePlace> chain = ResolveAddress(Game, std::stoull(addresses[i], nullptr, 16) - 1);
      ASSERT_FALSE(chain.empty());
      EXPECT_NE(chain[0].Routine.find(c.routines[i]), std::string::npos) << i << ": " << chain[0].Routine;
    }
  }
}

}  // namespace
