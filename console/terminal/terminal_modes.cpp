#include "console/terminal/terminal_modes.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <time.h>

#include <csignal>
#include <cstdint>
#include <cstring>

#include "console/terminal/input/answer_ledger.h"
#include "console/terminal/input/reply_sorter.h"
#include "console/terminal/input/terminal_replies.h"
#include "console/terminal/output/byte_sink.h"

namespace con {

namespace {

enum Hold : sig_atomic_t { NotTaken, Taken, Lent, GivenBack };

termios saved_modes;
int modes_fd = -1;
int closing_fd = -1;
volatile sig_atomic_t hold = NotTaken;

// How long the closing bytes may wait for a terminal that does not read.
constexpr int ClosingWaitMs = 100;

// The terminal's modes switched on while the game runs (the keypad's
// application mode, the keyboard protocol's flags): what turns them on
// again after a stop, and what turns them off, newest first. Fixed
// buffers, so a signal handler can write them.
constexpr size_t MaxModeBytes = 64;
char taking_bytes[MaxModeBytes] = "";
size_t taking_length = 0;
char closing_bytes[MaxModeBytes] = "\x1b[0m";  // the colours
size_t closing_length = sizeof "\x1b[0m" - 1;
volatile sig_atomic_t synchronized_frames = 0;

// Whether the terminal answers device-attributes questions, whether a
// mode switched on changes how keys are sent (so that reports still on
// their way must be read before the shell gets the terminal), when the
// last question went out and how long its answer may take.
volatile sig_atomic_t answers_questions = 0;
volatile sig_atomic_t key_reports_change = 0;
volatile sig_atomic_t answer_wait_ms = FenceWaitMs;
int64_t asked_at_ms = 0;

// What the last wait for answers read: the program's (it was waiting when
// the signal came) for the program to decode, and what was typed after it
// for whatever reads the terminal next.
constexpr size_t MaxReadWhileWaiting = 512;
char read_while_waiting[MaxReadWhileWaiting];
size_t read_while_waiting_length = 0;
volatile sig_atomic_t read_while_waiting_kept = 0;
char typed_for_the_shell[MaxReadWhileWaiting];
size_t typed_for_the_shell_length = 0;

void KeepReadWhileWaiting(const char* bytes, size_t length) {
  size_t room = MaxReadWhileWaiting - read_while_waiting_length;
  if (length > room) length = room;  // a flood's rest is dropped, as a full keyboard buffer drops keys
  std::memcpy(read_while_waiting + read_while_waiting_length, bytes, length);
  read_while_waiting_length += length;
  if (length > 0) read_while_waiting_kept = 1;
}

// A unit the sorter found typed goes to the shell; true when it was one.
bool KeepIfTyped(ReplySorter::Unit unit) {
  if (unit.What != ReplySorter::Kind::Typed) return false;
  for (size_t i = 0; i < unit.Length && typed_for_the_shell_length < MaxReadWhileWaiting; ++i)
    typed_for_the_shell[typed_for_the_shell_length++] = unit.Bytes[i];
  return true;
}

int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void ApplyRaw() {
  termios raw = saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // Ctrl+C and Ctrl+Z leave what waits to be read where it is (the driver
  // would drop it): the answers the program is owed among it are read and
  // counted before the terminal goes to the shell, not lost.
  raw.c_lflag |= NOFLSH;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(modes_fd, TCSANOW, &raw);
}

// Writes without ever blocking: a stalled terminal loses these bytes, not
// the exit. True when they all went.
bool WriteBounded(const char* bytes, size_t length) {
  if (closing_fd < 0 || length == 0) return false;
  pollfd ready{closing_fd, POLLOUT, 0};
  if (poll(&ready, 1, ClosingWaitMs) <= 0) return false;
  int flags = fcntl(closing_fd, F_GETFL);
  if (flags < 0) return false;
  fcntl(closing_fd, F_SETFL, flags | O_NONBLOCK);
  ssize_t written = write(closing_fd, bytes, length);
  fcntl(closing_fd, F_SETFL, flags);
  return written == static_cast<ssize_t>(length);
}

// False when the terminal did not take them: it reads nothing of ours.
bool WriteClosingBytes() {
  if (synchronized_frames && ByteSink::PartlySent()) WriteBounded("\x1b[?2026l", sizeof "\x1b[?2026l" - 1);
  return WriteBounded(closing_bytes, closing_length);
}

// Reads the terminal until `done()`, waiting for bytes until
// `deadline_ms`; false when the time ran out or the terminal is gone.
template <typename Each, typename Done>
bool ReadUntil(int64_t deadline_ms, Each each, Done done) {
  char bytes[256];
  while (!done()) {
    int64_t left = deadline_ms - NowMs();
    if (left < 0) return false;
    pollfd ready{modes_fd, POLLIN, 0};
    int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    ssize_t n = read(modes_fd, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;  // the terminal is gone
    each(bytes, static_cast<size_t>(n));
  }
  return true;
}

// What waits already came before the signal: the program's, up to what
// it keeps, its answers counted.
void KeepWhatWaits(AnswerCounter& counter) {
  char bytes[256];
  for (size_t kept = 0; kept < MaxReadWhileWaiting;) {
    pollfd ready{modes_fd, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) return;
    ssize_t n = read(modes_fd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    AnswersRead(static_cast<uint32_t>(counter.Count(bytes, static_cast<size_t>(n))));
    KeepReadWhileWaiting(bytes, static_cast<size_t>(n));
    kept += static_cast<size_t>(n);
  }
}

// Bytes that came after the signal: the terminal's answers are counted,
// its replies and key reports in the program's own encoding kept for the
// program (they are no keys), and what was typed goes to the shell.
class AfterTheSignal {
 public:
  void Add(const char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) Take(sorter_.Add(bytes[i]));
  }
  void Flush() { Take(sorter_.Flush()); }

 private:
  void Take(ReplySorter::Unit unit) {
    if (unit.What == ReplySorter::Kind::Answer) AnswersRead(1);
    if (!KeepIfTyped(unit) && unit.Length > 0) KeepReadWhileWaiting(unit.Bytes, unit.Length);
  }
  ReplySorter sorter_;
};

// Reads what the terminal still owes before it goes to the shell. What
// already waits was sent before the signal: the program's, kept for it to
// decode. Then, where a mode switched off changes how keys are sent (the
// keyboard protocol), one more question, so that the key reports sent
// under the old mode are all in once its answer is. Every answer owed is
// read, each waited for at most the answer wait from when it was asked;
// what comes with them was typed after the signal, for the shell. With no
// answer owed nothing is waited for. The modes are still raw: nothing is
// echoed.
void ReadUpToTheAnswers() {
  if (modes_fd < 0) return;
  AnswerCounter before;
  KeepWhatWaits(before);
  int64_t deadline = asked_at_ms + answer_wait_ms;
  if (answers_questions && key_reports_change && WriteBounded("\x1b[c", 3)) {
    QuestionAsked();
    deadline = NowMs() + answer_wait_ms;
  }
  AfterTheSignal after;
  ReadUntil(
      deadline, [&after](const char* bytes, size_t length) { after.Add(bytes, length); },
      [] { return AnswersOwed() == 0; });
  after.Flush();
}

// The modes as found. What was typed for the shell goes back into the
// terminal's input first, in the order typed, as if typed now (with the
// shell's own input modes, echo off: the shell shows it as it reads it),
// where the system lets a program do that; elsewhere it is lost.
void GiveModesBack() {
  if (typed_for_the_shell_length > 0) {
    termios quiet = saved_modes;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    tcsetattr(modes_fd, TCSANOW, &quiet);
    for (size_t i = 0; i < typed_for_the_shell_length; ++i) {
      // The kernel reads one byte; qemu-user on a big-endian processor
      // reads an int and hands the host its other end: four of the same
      // byte read as the byte either way.
      char byte = typed_for_the_shell[i];
      char repeated[4] = {byte, byte, byte, byte};
      if (ioctl(modes_fd, TIOCSTI, repeated) != 0) break;
    }
    typed_for_the_shell_length = 0;
  }
  tcsetattr(modes_fd, TCSANOW, &saved_modes);
}

}  // namespace

bool EnterRawMode(int tty_fd, int output_fd) {
  if (hold != NotTaken) return false;
  if (tcgetattr(tty_fd, &saved_modes) != 0) return false;
  modes_fd = tty_fd;
  closing_fd = output_fd;
  ApplyRaw();
  hold = Taken;
  return true;
}

bool SwitchOn(const char* on, const char* off, KeyReports reports) {
  size_t on_length = std::strlen(on), off_length = std::strlen(off);
  if (hold != Taken || taking_length + on_length >= MaxModeBytes || closing_length + off_length >= MaxModeBytes)
    return false;
  if (reports == KeyReports::Change) key_reports_change = 1;
  WriteBounded(on, on_length);
  std::memcpy(taking_bytes + taking_length, on, on_length);
  taking_length += on_length;
  // Newest first, so modes are left in the reverse order of entering them.
  std::memmove(closing_bytes + off_length, closing_bytes, closing_length);
  std::memcpy(closing_bytes, off, off_length);
  closing_length += off_length;
  return true;
}

void LendTerminal() {
  if (hold != Taken) return;
  if (WriteClosingBytes()) ReadUpToTheAnswers();
  GiveModesBack();
  hold = Lent;
}

void TakeTerminalBack() {
  if (hold != Lent) return;
  ApplyRaw();
  WriteBounded(taking_bytes, taking_length);
  hold = Taken;
}

bool TerminalLent() { return hold == Lent; }

bool TerminalInForeground() {
  if (modes_fd < 0) return true;
  pid_t foreground = tcgetpgrp(modes_fd);
  return foreground < 0 || foreground == getpgrp();
}

int SignalOfCharacter(uint8_t character) {
  if (hold == NotTaken || !(saved_modes.c_lflag & ISIG)) return 0;
  static constexpr struct { int Index, Signal; } Keys[] = {{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}};
  for (auto key : Keys) {
    cc_t set = saved_modes.c_cc[key.Index];
    if (set != _POSIX_VDISABLE && set == character) return key.Signal;
  }
  return 0;
}

// Lent, the terminal is already as found, and may be the shell's: it is
// not touched (from the background, setting its modes would stop us).
void RestoreTerminal() {
  if (hold != Taken && hold != Lent) return;
  if (hold == Taken) {
    // A terminal that takes none of our bytes answers nothing: the modes
    // at once.
    if (WriteClosingBytes()) ReadUpToTheAnswers();
    GiveModesBack();
  }
  hold = GivenBack;
}

void AskedDeviceAttributes(int64_t now_ms) {
  asked_at_ms = now_ms;
  QuestionAsked();
}

void DeviceAttributesAnswered() { answers_questions = 1; }

void SetAnswerWaitMs(int64_t milliseconds) {
  answer_wait_ms = static_cast<sig_atomic_t>(milliseconds < FenceWaitMs ? FenceWaitMs : milliseconds);
}

bool ReadWhileWaitingKept() { return read_while_waiting_kept != 0; }

size_t TakeReadWhileWaiting(char* into, size_t capacity) {
  size_t length = read_while_waiting_length < capacity ? read_while_waiting_length : capacity;
  std::memcpy(into, read_while_waiting, length);
  read_while_waiting_length = 0;
  read_while_waiting_kept = 0;
  return length;
}

void SynchronizedFrames() { synchronized_frames = 1; }

void TypedForTheShell(std::string_view bytes) {
  ReplySorter sorter;
  for (char byte : bytes) KeepIfTyped(sorter.Add(byte));
  KeepIfTyped(sorter.Flush());
}

}  // namespace con
