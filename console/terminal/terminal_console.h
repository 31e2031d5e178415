// The console on the process's own terminal: the POSIX stand-in for the
// platform console.
//
// An in-memory console is the truth; the terminal is brought up to date
// whenever the program waits (every Sleep) or ends. Keys are read in raw
// mode and decoded into key-event records. The window is the terminal's
// size at start-up and stays so.
//
// When the output is not a terminal there is no screen: queries leave
// their records zero-filled and cell operations have no effect. Input is
// still decoded from whatever the input is, and never waited for.
#pragma once

#include <cstdint>
#include <memory>

#include "console/console_device.h"
#include "console/memory_console.h"
#include "console/terminal/byte_sink.h"
#include "console/terminal/presenter.h"
#include "console/terminal/terminal_input.h"
#include "console/terminal/terminal_keys.h"

namespace con {

class TerminalConsole : public ConsoleDevice {
 public:
  // The attribute the terminal's default colours stand for.
  static constexpr uint16_t OwnAttribute = 0x07;
  // What was written is on the terminal within this time of the statement,
  // as the console shows a write when it returns.
  static constexpr int64_t FrameMs = 16;
  // The largest window the console takes from a terminal (512K cells); a
  // larger terminal, as the size a terminal reports can be anything up to
  // 65535 by 65535, keeps the rest of its screen unused.
  static constexpr int MaxColumns = 1024, MaxRows = 512;

  TerminalConsole(int input_fd, int output_fd);

  // Takes the terminal: raw input, signal handlers, and asks where the
  // cursor is and whether synchronized updates work. Nothing visible changes.
  void Start();
  // Puts the last frame on the screen.
  void Present();
  // Present, then give the terminal back as it was found. Nothing is
  // presented after it, so what follows (a report) stays on the screen.
  void Finish();

  void GetScreenBufferInfo(ScreenBufferInfo& info) override;
  void SetCursorPosition(Coord position) override;
  void FillAttribute(uint16_t attribute, uint32_t length, Coord start) override;
  void FillCharacter(uint8_t character, uint32_t length, Coord start) override;
  void WriteCell(uint8_t character, uint16_t attribute, Coord at) override;
  void Scroll(SmallRect source, SmallRect clip, Coord destination, CharInfo fill) override;
  uint32_t GetNumberOfInputEvents() override;
  bool ReadInput(InputRecord& record) override;
  void Sleep(uint32_t milliseconds) override;

 private:
  void PresentIfDue();

  int input_fd_, output_fd_;
  TerminalKeys terminal_keys_;
  int64_t last_present_ms_ = 0;
  std::unique_ptr<MemoryConsole> screen_;
  std::unique_ptr<Presenter> presenter_;
  ByteSink sink_;
  TerminalInput input_;
  bool finished_ = false;
};

}  // namespace con
