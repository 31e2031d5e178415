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

namespace {

const std::string Folder = ZIP_FOLDER;

// The console itself, to be handed on: this program's own standard
// handles may be files.
HANDLE OpenConsole(const char* name) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                     nullptr);
}

// The console's text, row by row.
std::string ConsoleText(HANDLE out) {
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

bool WaitForText(HANDLE out, const std::string& text, int milliseconds = 20000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ConsoleText(out).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void TypeKey(HANDLE in, WORD vk, WORD scan, char character) {
  INPUT_RECORD records[2]{};
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    key.bKeyDown = i == 0;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = vk;
    key.wVirtualScanCode = scan;
    key.uChar.AsciiChar = character;
  }
  DWORD written;
  WriteConsoleInputA(in, records, 2, &written);
}

TEST(WindowsZip, HoldsTheGameItsPicturesAndTheLauncher) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Folder))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"KEYS.txt", "enemy.txt", "game.exe", "player_up.txt", "starfall.cmd"}));
}

TEST(WindowsZip, TheLauncherPlaysAndShowsTheStatus) {
  HANDLE out = OpenConsole("CONOUT$"), in = OpenConsole("CONIN$");
  FlushConsoleInputBuffer(in);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION process{};
  std::string command = "cmd.exe /c starfall.cmd";
  ASSERT_TRUE(
      CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, Folder.c_str(), &startup, &process));
  EXPECT_TRUE(WaitForText(out, "10 ")) << "the lives counter\n" << ConsoleText(out);
  TypeKey(in, VK_ESCAPE, 1, 27);
  EXPECT_TRUE(WaitForText(out, "Starfall ended with exit status 0.")) << ConsoleText(out);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 1000), static_cast<DWORD>(WAIT_TIMEOUT)) << "the window stays open";
  TypeKey(in, VK_SPACE, 57, ' ');
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
  DWORD status = 99;
  GetExitCodeProcess(process.hProcess, &status);
  EXPECT_EQ(status, 0u);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(out);
  CloseHandle(in);
}

}  // namespace
