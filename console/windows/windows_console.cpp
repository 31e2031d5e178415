/*
 * Ties the framed console to the process's own console. Start builds an in-memory screen from the
 * buffer's size, window and attribute, has the presenter fill it, then hands it over; the input
 * hooks go through console_input and add to the same count as the presenter.
 */
#include "console/windows/windows_console.h"

#include "console/windows/console_input.h"

#include <windows.h>

#include <memory>

namespace con {

int64_t WindowsConsole::TickMs() { return static_cast<int64_t>(GetTickCount64()); }

void WindowsConsole::Start() {
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  PollInput();
  CONSOLE_SCREEN_BUFFER_INFO native{};
  ++calls_;
  // A redirected output fails here and leaves no screen set.
  if (!GetConsoleScreenBufferInfo(output_, &native) || native.dwSize.X <= 0 || native.dwSize.Y <= 0) return;
  auto screen = std::make_unique<MemoryConsole>(
      native.dwSize.X, native.dwSize.Y,
      SmallRect{native.srWindow.Left, native.srWindow.Top, native.srWindow.Right, native.srWindow.Bottom},
      native.wAttributes);
  // Must come before the move below gives the screen away.
  presenter_.Start(output_, *screen, Coord{native.dwCursorPosition.X, native.dwCursorPosition.Y});
  SetScreen(std::move(screen));
}

uint32_t WindowsConsole::PollInput() {
  calls_ += 2;
  return QueuedInputRecords(input_);
}

bool WindowsConsole::TakeInput(InputRecord& record) {
  ++calls_;
  return ReadInputRecord(input_, record);
}

void WindowsConsole::WaitFor(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace con
