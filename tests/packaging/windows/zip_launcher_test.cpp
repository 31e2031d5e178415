// The Windows zip, unpacked: it holds the game, its pictures, the
// launcher and the keys, and starfall.cmd runs the game in this console
// from the unpacked folder, then shows the exit status and waits for a key.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/console_handles.h"

namespace {

const std::string Folder = ZIP_FOLDER;

// The console's text, row by row.
std::string ConsoleText(HANDLE out) {
  // The size is that of the whole screen buffer, not of the visible window, so rows scrolled out
  // of view are read too. If the query fails, the zeroed size gives an empty text.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out, &info);
  std::string text;
  for (SHORT y = 0; y < info.dwSize.Y; ++y) {
    std::string row(static_cast<size_t>(info.dwSize.X), ' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterA(out, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read);
    text += row + "\n";
  }
  return text;
}

// Polls every 100 ms until the deadline. A phrase that wraps onto a second row is never found,
// since ConsoleText puts a line break after each row.
bool WaitForText(HANDLE out, const std::string& text, int milliseconds = 20000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ConsoleText(out).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(WindowsZip, HoldsTheGameItsPicturesAndTheLauncher) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Folder))
    files.push_back(entry.path().filename().string());
  // Directory order is unspecified, so sort first; capitals come before small letters, which puts
  // KEYS.txt at the front.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"KEYS.txt", "enemy.txt", "game.exe", "player_up.txt", "starfall.cmd"}));
}

TEST(WindowsZip, TheLauncherPlaysAndShowsTheStatus) {
  HANDLE out = OpenConsole("CONOUT$"), in = OpenConsole("CONIN$");
  // A key left over in the input could end the game early or answer the launcher's wait.
  FlushConsoleInputBuffer(in);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION process{};
  // The bare script name resolves because the process starts with Folder as its current directory.
  std::string command = "cmd.exe /c starfall.cmd";
  ASSERT_TRUE(
      CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, Folder.c_str(), &startup, &process));
  // EXPECT, not ASSERT: after a miss the test still types the keys that end the child.
  EXPECT_TRUE(WaitForText(out, "10 ")) << "the lives counter\n" << ConsoleText(out);
  TypeKey(in, ConsoleKey{VK_ESCAPE, 1, 27, 0});
  EXPECT_TRUE(WaitForText(out, "Starfall ended with exit status 0.")) << ConsoleText(out);
  // Here the timeout is the pass: the launcher must still be running a second later.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 1000), static_cast<DWORD>(WAIT_TIMEOUT)) << "the window stays open";
  TypeKey(in, ConsoleKey{VK_SPACE, 57, ' ', 0});
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  // Starts at 99 so that a failed query cannot pass for status 0.
  DWORD status = 99;
  GetExitCodeProcess(process.hProcess, &status);
  EXPECT_EQ(status, 0u);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(out);
  CloseHandle(in);
}

}  // namespace
