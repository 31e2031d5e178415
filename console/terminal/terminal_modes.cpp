#include "console/terminal/terminal_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>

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
char closing_bytes[MaxModeBytes] = "\x1b[?2026l\x1b[0m";  // a frame a signal cut short, the colours
size_t closing_length = sizeof "\x1b[?2026l\x1b[0m" - 1;

void ApplyRaw() {
  termios raw = saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(modes_fd, TCSANOW, &raw);
}

// Writes without ever blocking: a stalled terminal loses these bytes, not
// the exit.
void WriteBounded(const char* bytes, size_t length) {
  if (closing_fd < 0 || length == 0) return;
  pollfd ready{closing_fd, POLLOUT, 0};
  if (poll(&ready, 1, ClosingWaitMs) <= 0) return;
  int flags = fcntl(closing_fd, F_GETFL);
  if (flags < 0) return;
  fcntl(closing_fd, F_SETFL, flags | O_NONBLOCK);
  ssize_t ignored = write(closing_fd, bytes, length);
  (void)ignored;
  fcntl(closing_fd, F_SETFL, flags);
}

void WriteClosingBytes() { WriteBounded(closing_bytes, closing_length); }

void GiveModesBack() { tcsetattr(modes_fd, TCSANOW, &saved_modes); }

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

bool SwitchOn(const char* on, const char* off) {
  size_t on_length = std::strlen(on), off_length = std::strlen(off);
  if (hold != Taken || taking_length + on_length >= MaxModeBytes || closing_length + off_length >= MaxModeBytes)
    return false;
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
  WriteClosingBytes();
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
    // The modes first: they matter most, and they never wait.
    GiveModesBack();
    WriteClosingBytes();
  }
  hold = GivenBack;
}

}  // namespace con
