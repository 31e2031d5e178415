#include "console/terminal/terminal_signals.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "console/terminal/terminal_modes.h"
#include "runtime/posix/signals.h"

namespace con {

namespace {

volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;

// Give the terminal back, then die of the signal as if we had no handler.
void OnEndingSignal(int signal_number, siginfo_t*, void*) {
  RestoreTerminal();
  rt::posix::RaiseWithDefaultAction(signal_number);
}

void OnSuspend(int, siginfo_t*, void*) {
  int saved_errno = errno;
  RestoreTerminal();
  rt::posix::RaiseWithDefaultAction(SIGTSTP);  // stops here until continued
  errno = saved_errno;
}

void OnContinue(int, siginfo_t*, void*) {
  ReenterRawMode();
  resumed = 1;
}

void OnResize(int, siginfo_t*, void*) { resized = 1; }

bool Take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

}  // namespace

void InstallTerminalSignals() {
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) rt::posix::HandleSignal(s, OnEndingSignal);
  rt::posix::HandleSignal(SIGTSTP, OnSuspend);
  rt::posix::HandleSignal(SIGCONT, OnContinue, SA_RESTART);
  rt::posix::HandleSignal(SIGWINCH, OnResize, SA_RESTART);
}

bool TakeResize() { return Take(resized); }
bool TakeResume() { return Take(resumed); }

}  // namespace con
