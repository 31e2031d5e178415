// A program on a pseudo-terminal at the far end of an emulated line, in
// front of a terminal (libvterm) that answers its questions when they
// reach it: a serial line, or a network link with ssh's framing.
//
// A serial line is read no faster than it carries bytes, so what the
// program writes waits in the pseudo-terminal, as on a USB serial adapter
// or a UART. A network link is read at once, as sshd reads, and the bytes
// wait in the link's queue, out of the program's sight; each write it
// reads costs `write_overhead` bytes more on the link. Both ways, bytes
// reach the terminal `delay_ms` after the line has sent them, and the
// terminal's answers and typed keys reach the program `delay_ms` after
// the line has sent them back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/pty_terminal.h"
#include "tests/support/virtual_screen.h"

class EmulatedLine {
 public:
  struct Settings {
    const char* name;
    double bits_per_second;
    int bits_per_byte;  // 10 on a serial line (start and stop bits), 8 on a network link
    int64_t delay_ms;   // each way
    int write_overhead;
    bool serial;
  };
  // When the terminal answers questions.
  enum class Answers { Always, Never, UntilStopped };

  EmulatedLine(int columns, int rows, Settings settings);

  void NameTerminal(std::string name) { pty_.NameTerminal(std::move(name)); }
  void SetAnswers(Answers answers) { answers_ = answers; }
  // From now on the terminal answers nothing (with Answers::UntilStopped).
  void StopAnswering() { stopped_ = true; }
  void Start(const std::string& program, const std::vector<std::string>& args, const std::string& directory);
  // Typed at the terminal now: the program reads it once the line has
  // carried it.
  void Type(std::string_view bytes);
  // Runs the line for `milliseconds` or until `done()`, calling `each()`
  // about every millisecond; true when `done()`.
  bool Run(int64_t milliseconds, const std::function<bool()>& done = {}, const std::function<void()>& each = {});

  // The time every clock of the test shares (the program's own monotonic
  // milliseconds).
  static int64_t NowMs();
  std::string Row(int row) const { return screen_.Row(row); }
  std::string Screen() const { return screen_.Screen(); }

  bool Ended() const { return ended_; }
  int ExitStatus() const { return exit_status_; }
  int64_t EndedAtMs() const { return ended_at_ms_; }
  // Whether the line still carries something either way.
  bool Idle() const { return down_.empty() && up_.empty() && !program_bytes_waiting_; }
  int64_t LastDeliveredMs() const { return last_delivered_ms_; }
  // Device-attributes questions that reached the terminal after the
  // program had ended: their answers go to whatever reads the terminal
  // next (a shell).
  int QuestionsAfterEnd() const { return questions_after_end_; }
  // Device-attributes questions that reached the terminal in all.
  int Questions() const { return questions_; }
  uint64_t BytesFromProgram() const { return bytes_from_program_; }
  uint64_t WritesFromProgram() const { return writes_from_program_; }

 private:
  struct InFlight {
    int64_t due_ms;
    std::string bytes;
  };
  double ByteMs() const { return 1000.0 * settings_.bits_per_byte / settings_.bits_per_second; }
  void ReadProgram(int64_t now);
  void Deliver(int64_t now);
  // Onto the line from `now` (or once it is free), arriving after the delay.
  void Send(std::vector<InFlight>& queue, double& line_free_ms, double now, std::string bytes, int overhead);
  static void OnAnswer(const char* bytes, size_t length, void* self);

  Settings settings_;
  PtyTerminal pty_;
  VirtualScreen screen_;
  Answers answers_ = Answers::Always;
  bool stopped_ = false;
  std::vector<InFlight> down_, up_;
  double down_free_ms_ = 0, up_free_ms_ = 0;
  bool program_bytes_waiting_ = false;
  bool ended_ = false;
  bool master_open_ = true;
  int exit_status_ = -1;
  int64_t ended_at_ms_ = 0;
  int64_t last_delivered_ms_ = 0;
  int questions_after_end_ = 0;
  int questions_ = 0;
  std::string delivered_tail_;  // the last bytes delivered, for a question split between deliveries
  uint64_t bytes_from_program_ = 0, writes_from_program_ = 0;
  int64_t now_ms_ = 0;
};
