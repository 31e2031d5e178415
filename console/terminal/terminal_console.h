// The console on the process's own terminal: the POSIX stand-in for the
// platform console.
//
// An in-memory console is the truth, presented to the terminal by frames
// (framed_console.h says when) through the terminal's own sequences
// (output/presenter.h), each only once the terminal has taken the ones
// before it (frame_pacer.h): a frame the line cannot take yet is skipped,
// and the next carries what it would have shown. Frames are written
// through a descriptor of their own that never blocks; the last frame,
// before a report or at the end, goes whole. Keys are read in raw mode and
// decoded into key-event records (input/terminal_input.h), the terminal's
// answers among them. The window is the terminal's size at start-up and
// stays so.
//
// When the output is not a terminal there is no screen: queries leave
// their records zero-filled and cell operations have no effect. Input is
// still decoded from whatever the input is, and never waited for.
#pragma once

#include <cstdint>
#include <memory>

#include "console/framed_console.h"
#include "console/memory_console.h"
#include "console/terminal/frame_pacer.h"
#include "console/terminal/input/terminal_input.h"
#include "console/terminal/input/terminal_keys.h"
#include "console/terminal/output/byte_sink.h"
#include "console/terminal/output/presenter.h"
#include "console/terminal/startup_queries.h"

namespace con {

class TerminalConsole : public FramedConsole {
 public:
  // The attribute the terminal's default colours stand for.
  static constexpr uint16_t OwnAttribute = 0x07;
  // The largest window the console takes from a terminal (512K cells); a
  // larger terminal, as the size a terminal reports can be anything up to
  // 65535 by 65535, keeps the rest of its screen unused.
  static constexpr int MaxColumns = 1024, MaxRows = 512;

  TerminalConsole(int input_fd, int output_fd);

  // Takes the terminal: raw input, signal handlers, and asks where the
  // cursor is and whether synchronized updates work. Nothing visible changes.
  void Start();
  // Present, then give the terminal back as it was found. Nothing is
  // presented after it, so what follows (a report) stays on the screen.
  void Finish();

 private:
  void ShowFrame(MemoryConsole& screen) override;
  uint32_t PollInput() override;
  bool TakeInput(InputRecord& record) override { return input_.Take(record); }
  // Input is read as it arrives while the program sleeps, so a lone Escape
  // is told from the start of a sequence by when its bytes came, not by
  // which tick happened to read them.
  void WaitFor(uint32_t milliseconds) override;
  void AfterReading();
  void TellPresenter(const StartupAnswers& replies, int columns, int rows);
  // What the wait for answers on a suspension read, decoded as if read now.
  void DecodeReadWhileWaiting();
  void NoteSuspension();

  int input_fd_, output_fd_;
  int frame_fd_ = -1;  // the terminal opened again not to block, for frames
  TerminalKeys terminal_keys_;
  std::unique_ptr<Presenter> presenter_;
  ByteSink sink_;
  TerminalInput input_;
  FramePacer pacer_;
  uint32_t answers_seen_ = 0;  // answers to questions, as the input read them
  uint32_t suspensions_seen_ = 0;
  bool counts_queue_ = false;  // a serial device: its queue is asked for before each frame
  bool frame_owed_ = false;    // a frame was held back: it goes when the terminal answers
  bool unshown_ = false;       // the console or the terminal changed since the last frame
  bool finishing_ = false;     // the last frame: it goes whole
  bool finished_ = false;
};

}  // namespace con
