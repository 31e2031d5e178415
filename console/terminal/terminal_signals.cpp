#include "console/terminal/terminal_signals.h"

#include <cerrno>
#include <initializer_list>

#include "console/terminal/terminal_modes.h"
#include "runtime/posix/signals.h"

namespace con {

namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;

sigset_t TerminalSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : EndingSignals) sigaddset(&set, s);
  for (int s : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&set, s);
  return set;
}

// Give the terminal back, then die of the signal as if we had no handler.
void OnEndingSignal(int signal_number, siginfo_t*, void*) {
  RestoreTerminal();
  rt::posix::RaiseWithDefaultAction(signal_number);
}

void OnSuspend(int, siginfo_t*, void*) {
  int saved_errno = errno;
  LendTerminal();
  rt::posix::RaiseWithDefaultAction(SIGTSTP);  // stops here until continued
  // Continued, or never stopped (the system discards a stop that no shell
  // would see): either way the game goes on in raw mode.
  TakeTerminalBack();
  resumed = 1;
  errno = saved_errno;
}

void OnContinue(int, siginfo_t*, void*) {
  TakeTerminalBack();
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
  sigset_t others = TerminalSignals();
  for (int s : EndingSignals) rt::posix::HandleSignal(s, OnEndingSignal, 0, rt::posix::OnAlternateStack::No, &others);
  rt::posix::HandleSignal(SIGTSTP, OnSuspend, 0, rt::posix::OnAlternateStack::No, &others);
  rt::posix::HandleSignal(SIGCONT, OnContinue, SA_RESTART, rt::posix::OnAlternateStack::No, &others);
  rt::posix::HandleSignal(SIGWINCH, OnResize, SA_RESTART, rt::posix::OnAlternateStack::No, &others);
}

TerminalSignalsHeld::TerminalSignalsHeld() {
  sigset_t held = TerminalSignals();
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

TerminalSignalsHeld::~TerminalSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

bool TakeResize() { return Take(resized); }
bool TakeResume() { return Take(resumed); }

}  // namespace con
