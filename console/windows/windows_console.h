// The console on Windows: the process's own console, through the standard
// handles (fetched once, at Start).
//
// An in-memory console is the truth, brought onto the console's screen
// buffer by frames (framed_console.h says when; windows_presenter.h how):
// a write statement makes no console call, and a frame costs one or two.
// Each console call is a round trip to the console's host, so that is what
// a drawing costs; the count of calls made is kept.
//
// The input queue is read through console_input.h, which says what Wine's
// console does differently there; Start looks into the queue once, before
// anything is drawn, so Wine reads the terminal from the start.
#pragma once

#include <cstdint>

#include "console/framed_console.h"
#include "console/windows/windows_presenter.h"

namespace con {

class WindowsConsole : public FramedConsole {
 public:
  // The system's millisecond tick.
  static int64_t TickMs();

  explicit WindowsConsole(Clock clock = TickMs) : FramedConsole(clock) {}

  // Takes the standard handles, looks into the input queue once and reads
  // what the screen buffer shows. Nothing visible changes.
  void Start();

  // The console calls made so far, each a round trip to the console host.
  uint64_t ConsoleCalls() const { return calls_; }

 private:
  void ShowFrame(MemoryConsole& screen) override { presenter_.Present(screen); }
  uint32_t PollInput() override;
  bool TakeInput(InputRecord& record) override;
  void WaitFor(uint32_t milliseconds) override;

  void* output_ = nullptr;  // HANDLEs
  void* input_ = nullptr;
  uint64_t calls_ = 0;
  WindowsPresenter presenter_{calls_};
};

}  // namespace con
