// A console device whose truth is a console in memory (memory_console.h),
// brought onto the real screen by frames: the device of both platforms.
//
// Every cell operation changes the in-memory console only. A platform's
// presenter brings its screen up to it (the terminal stand-in's through
// the terminal's own sequences, Windows' through the console's cells), and
// when that happens is decided here, once for both:
//
//   - at every Sleep, before sleeping (the game's Delay at each tick);
//   - at every look into the input queue (KeyPressed), if a frame time
//     has passed since the last frame;
//   - at the cursor set that ends every write statement, if a frame time
//     has passed: what a statement wrote is on the screen within a frame
//     time even when the program never sleeps;
//   - before a report and at the end (Present, called by the console unit).
//
// So the screen changes a frame at a time and is never seen half drawn, and
// a drawing costs the platform a few calls a frame instead of a few a cell.
// A platform may hold a frame back where its screen has not taken the last
// one yet (a terminal at the far end of a slow line: the next frame then
// carries what this one would have shown); the Windows console takes each at
// once. After StopPresenting nothing is presented any more, so what follows
// (a report written to the screen directly) stays.
//
// With no screen (the output is not a console or a terminal) queries
// leave their records as found and cell operations do nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "console/console_device.h"
#include "console/memory_console.h"

namespace con {

class FramedConsole : public ConsoleDevice {
 public:
  // What was written is on the screen within this time of the statement.
  static constexpr int64_t FrameMs = 16;
  // Milliseconds from any fixed start.
  using Clock = int64_t (*)();

  // Puts what changed since the last frame on the screen now.
  void Present();
  // Nothing is presented after this.
  void StopPresenting() { presenting_ = false; }

  void GetScreenBufferInfo(ScreenBufferInfo& info) final;
  void SetCursorPosition(Coord position) final;
  void FillAttribute(uint16_t attribute, uint32_t length, Coord start) final;
  void FillCharacter(uint8_t character, uint32_t length, Coord start) final;
  void WriteCell(uint8_t character, uint16_t attribute, Coord at) final;
  void Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) final;
  uint32_t GetNumberOfInputEvents() final;
  bool ReadInput(InputRecord& record) final;
  void Sleep(uint32_t milliseconds) final;

 protected:
  explicit FramedConsole(Clock clock) : clock_(clock) {}

  // The console in memory, once the platform knows its screen; until then,
  // and for good when it has none, there is no screen.
  void SetScreen(std::unique_ptr<MemoryConsole> screen) { screen_ = std::move(screen); }
  MemoryConsole* Screen() { return screen_.get(); }

  // The platform's half: bring the screen up to `screen`; read the input
  // waiting and say how many records are queued; take the oldest; wait
  // `milliseconds`, reading input as it comes where the platform must.
  virtual void ShowFrame(MemoryConsole& screen) = 0;
  virtual uint32_t PollInput() = 0;
  virtual bool TakeInput(InputRecord& record) = 0;
  virtual void WaitFor(uint32_t milliseconds) = 0;

 private:
  void PresentIfDue();

  Clock clock_;
  int64_t last_frame_ms_ = 0;
  bool presenting_ = true;
  std::unique_ptr<MemoryConsole> screen_;
};

}  // namespace con
