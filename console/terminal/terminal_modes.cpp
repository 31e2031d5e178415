#include "console/terminal/terminal_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace con {

namespace {

enum Hold : sig_atomic_t { NotTaken, Taken, Lent, GivenBack };

termios saved_modes;
int modes_fd = -1;
int closing_fd = -1;
volatile sig_atomic_t hold = NotTaken;

// How long the closing bytes may wait for a terminal that does not read.
constexpr int ClosingWaitMs = 100;

void ApplyRaw() {
  termios raw = saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(modes_fd, TCSANOW, &raw);
}

// Close a frame a signal may have cut short, and give the colours back,
// without ever blocking: a stalled terminal loses these bytes, not the exit.
void WriteClosingBytes() {
  static constexpr char Closing[] = "\x1b[?2026l\x1b[0m";
  if (closing_fd < 0) return;
  pollfd ready{closing_fd, POLLOUT, 0};
  if (poll(&ready, 1, ClosingWaitMs) <= 0) return;
  int flags = fcntl(closing_fd, F_GETFL);
  if (flags < 0) return;
  fcntl(closing_fd, F_SETFL, flags | O_NONBLOCK);
  ssize_t ignored = write(closing_fd, Closing, sizeof Closing - 1);
  (void)ignored;
  fcntl(closing_fd, F_SETFL, flags);
}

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

void LendTerminal() {
  if (hold != Taken) return;
  WriteClosingBytes();
  GiveModesBack();
  hold = Lent;
}

void TakeTerminalBack() {
  if (hold != Lent) return;
  ApplyRaw();
  hold = Taken;
}

void RestoreTerminal() {
  if (hold != Taken && hold != Lent) return;
  // The modes first: they matter most, and they never wait.
  GiveModesBack();
  if (hold == Taken) WriteClosingBytes();
  hold = GivenBack;
}

}  // namespace con
