// The game on the Windows console, end to end, with the console itself as
// the screen oracle: the game runs in this program's own console, keys are
// typed into the console's input queue as the console makes them, and the
// screen is read back from the console's cells and attributes.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/console_handles.h"
#include "tests/support/pictures.h"
#include "tests/support/report_pattern.h"
#include "tests/support/temp_files.h"

namespace {

const std::string Game = GAME_BINARY;
const std::string Data = DATA_DIR;

constexpr ConsoleKey Right{VK_RIGHT, 77, 0, ENHANCED_KEY};
constexpr ConsoleKey Space{VK_SPACE, 57, ' ', 0};
constexpr ConsoleKey Escape{VK_ESCAPE, 1, 27, 0};

class ConsoleGame {
 public:
  ConsoleGame() : in_(OpenConsole("CONIN$")), out_(OpenConsole("CONOUT$")) {
    FlushConsoleInputBuffer(in_);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out_, &info);
    window_ = info.srWindow;
  }
  ~ConsoleGame() {
    if (process_.hProcess != nullptr) {
      TerminateProcess(process_.hProcess, 1);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    CloseHandle(in_);
    CloseHandle(out_);
  }

  bool HasConsole() const { return window_.Right > 0; }
  int Width() const { return window_.Right - window_.Left + 1; }
  int Height() const { return window_.Bottom - window_.Top + 1; }

  // Starts the game in `folder`, in this console; its standard output goes
  // to `report` when one is named.
  void Start(const std::string& folder, const std::string& report = "") {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_;
    startup.hStdOutput = out_;
    startup.hStdError = out_;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!report.empty()) {
      SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
      file = CreateFileA(report.c_str(), GENERIC_WRITE, 0, &inherit, CREATE_ALWAYS, 0, nullptr);
      startup.hStdOutput = file;
    }
    std::string command = "\"" + Game + "\"";
    ASSERT_TRUE(CreateProcessA(Game.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                               &startup, &process_))
        << GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }

  void Type(const ConsoleKey& key) { TypeKey(in_, key); }

  // Window row y (1-based): its characters, and one cell's attribute.
  std::string Row(int y) const {
    std::string text(static_cast<size_t>(Width()), ' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterA(out_, text.data(), static_cast<DWORD>(text.size()), Cell(1, y), &read);
    return text;
  }
  WORD Attribute(int x, int y) const {
    WORD attribute = 0;
    DWORD read = 0;
    ReadConsoleOutputAttribute(out_, &attribute, 1, Cell(x, y), &read);
    return attribute;
  }

  bool WaitUntil(const std::function<bool()>& ready, int milliseconds = 5000) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Sleep(5);
    }
    return true;
  }
  // The exit status, or -1 if the game is still running.
  int WaitForExit(int milliseconds = 5000) {
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0) return -1;
    DWORD status = 0;
    GetExitCodeProcess(process_.hProcess, &status);
    return static_cast<int>(status);
  }

 private:
  COORD Cell(int x, int y) const {
    return COORD{static_cast<SHORT>(window_.Left + x - 1), static_cast<SHORT>(window_.Top + y - 1)};
  }

  HANDLE in_, out_;
  SMALL_RECT window_{};
  PROCESS_INFORMATION process_{};
};

// The column (0-based) of the ship's tip on row 20, or -1.
int ShipTip(const ConsoleGame& game) {
  size_t at = game.Row(20).find('^');
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

TEST(WindowsConsole, TheFieldTheKeysAndEscape) {
  ConsoleGame game;
  ASSERT_TRUE(game.HasConsole()) << "the test must run in a console";
  ASSERT_GE(game.Height(), 21);
  TempFolder folder;
  CopyPictures(Data, folder);
  game.Start(folder.Path());
  ASSERT_TRUE(game.WaitUntil([&] { return game.Row(1).substr(0, 3) == "10 "; })) << game.Row(1);
  EXPECT_EQ(game.Attribute(1, 1) & 0x0F, 4) << "the counter is red";
  // The picture's tip is its row 0, column 2: the ship's origin is (40, 20).
  ASSERT_TRUE(game.WaitUntil([&] { return ShipTip(game) == 41; })) << game.Row(20);
  EXPECT_EQ(game.Attribute(42, 20) & 0x0F, 15);

  game.Type(Right);
  ASSERT_TRUE(game.WaitUntil([&] { return ShipTip(game) == 42; })) << "the code arrives on the second tick";
  ASSERT_TRUE(game.WaitUntil([&] { return ShipTip(game) == 44; })) << "and the ship keeps moving";

  game.Type(Space);
  ASSERT_TRUE(game.WaitUntil([&] {
    int tip = ShipTip(game);
    return tip > 0 && game.Row(19)[static_cast<size_t>(tip)] == '*' && game.Row(4)[static_cast<size_t>(tip)] == '*';
  })) << game.Row(19);

  game.Type(Escape);
  EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(WindowsConsole, LivesRunOutIntoGameOver) {
  ConsoleGame game;
  ASSERT_TRUE(game.HasConsole());
  TempFolder folder;
  CopyPictures(Data, folder);
  // From any column from -5 on, 46 cells reach past the ship's column 40:
  // an enemy whose origin lies left of the ship hits it as it passes.
  // (Under Wine a tick of this squad takes about half a second.)
  folder.Write("enemy.txt", std::string(46, '#') + "\n");
  game.Start(folder.Path());
  EXPECT_EQ(game.WaitForExit(400000), 0);
  EXPECT_EQ(game.Row(1).substr(0, 11), "Game Over! ");
}

TEST(WindowsConsole, AMissingPictureIsReportedOnStandardOutput) {
  ConsoleGame game;
  ASSERT_TRUE(game.HasConsole());
  TempFolder folder;
  std::string report_file = folder.Path() + "/report.txt";
  game.Start(folder.Path(), report_file);
  EXPECT_EQ(game.WaitForExit(), 217);
  std::string report = ReadWholeFile(report_file);
  EXPECT_TRUE(std::regex_match(report, ReportOf("EInOutError : File not found", 2))) << report;
}

}  // namespace
