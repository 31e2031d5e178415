// The console on Windows: the process's own console, through the standard
// handles (fetched once, at Start).
//
// An in-memory console is the truth, brought onto the console's screen
// buffer by frames (framed_console.h says when; windows_presenter.h how):
// a write statement makes no console call, and a frame costs one or two.
// Each console call is a round trip to the console's host, so that is what
// a drawing costs; the count of calls made is kept.
//
// Two things Wine's console (an independent implementation of this API)
// does differently, and what is done about them, both harmless on Windows:
// it reads the terminal only when the program looks into the input queue,
// so Start looks once, before anything is drawn, and counting the queued
// events first peeks at it (a zero wait on the handle is not enough for
// Wine 8.0); and it gives a typed Escape the character 0, which the layer
// would take for a special key, so an Escape key record without a
// character gets 27.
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
