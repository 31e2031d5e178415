#include "console/terminal/terminal_signals.h"

#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "console/terminal/input/answer_ledger.h"
#include "console/terminal/terminal_modes.h"
#include "runtime/posix/signals.h"

namespace con {

namespace {

// Every signal whose default action ends the process, but those the
// run-time takes itself (the processor faults and the output pipe) and
// those nothing can catch (KILL): the real-time signals are added at
// start-up, their range being known only then.
constexpr int NamedEndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGABRT,   SIGUSR1, SIGUSR2, SIGALRM, SIGTERM,
                                      SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t suspensions = 0;

template <typename Each>
void ForEachEndingSignal(Each each) {
  for (int s : NamedEndingSignals) each(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) each(s);
}

sigset_t TerminalSignals() {
  sigset_t set;
  sigemptyset(&set);
  ForEachEndingSignal([&set](int s) { sigaddset(&set, s); });
  for (int s : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&set, s);
  return set;
}

// Give the terminal back, then die of the signal as if we had no handler.
void OnEndingSignal(int signal_number, siginfo_t*, void*) {
  if (PutOffWhileUnsettled(signal_number)) return;
  RestoreTerminal();
  rt::posix::RaiseWithDefaultAction(signal_number);
}

// Whether a signal that ends the program waits behind the handler that
// runs (which blocks them all).
bool EndingSignalPending() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  bool any = false;
  ForEachEndingSignal([&](int s) { any = any || sigismember(&pending, s) == 1; });
  return any;
}

// Stopped, then continued: the terminal is ours again only in the
// foreground. Continued while the shell holds the terminal (a continue
// sent from elsewhere, as `kill -CONT` or `bg` do), the program stops
// again until it is brought to the foreground; but not when a signal that
// ends it came with the continue (a shell's `kill %1` sends TERM then
// CONT, and the kernel sends HUP then CONT to a stopped group whose shell
// is gone): the handler returns, the terminal stays lent (as found), and
// that signal ends the program.
void TakeTerminalInTheForeground() {
  while (!TerminalInForeground()) {
    if (EndingSignalPending()) return;
    raise(SIGSTOP);
  }
  TakeTerminalBack();
  resumed = 1;
}

// Runs with every terminal signal blocked, so nothing comes between
// lending the terminal and taking it back: each stop lends it once, each
// continue takes it once.
void OnSuspend(int, siginfo_t*, void*) {
  if (PutOffWhileUnsettled(SIGTSTP)) return;
  int saved_errno = errno;
  suspensions = suspensions + 1;
  LendTerminal();
  rt::posix::RaiseWithDefaultAction(SIGTSTP);  // stops here until continued
  // Continued, or never stopped (the system discards a stop that no shell
  // would see): either way the game goes on in raw mode.
  TakeTerminalInTheForeground();
  errno = saved_errno;
}

// A continue after a stop that was not ours (SIGSTOP).
void OnContinue(int, siginfo_t*, void*) {
  int saved_errno = errno;
  if (TerminalLent()) TakeTerminalInTheForeground();
  resumed = 1;
  errno = saved_errno;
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
  ForEachEndingSignal(
      [&others](int s) { rt::posix::HandleSignal(s, OnEndingSignal, 0, rt::posix::OnAlternateStack::No, &others); });
  rt::posix::HandleSignal(SIGTSTP, OnSuspend, 0, rt::posix::OnAlternateStack::No, &others);
  rt::posix::HandleSignal(SIGCONT, OnContinue, SA_RESTART, rt::posix::OnAlternateStack::No, &others);
  rt::posix::HandleSignal(SIGWINCH, OnResize, SA_RESTART, rt::posix::OnAlternateStack::No, &others);
}

TerminalSignalsHeld::TerminalSignalsHeld() {
  sigset_t held = TerminalSignals();
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

TerminalSignalsHeld::~TerminalSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void EndAsHangUp() {
  TerminalSignalsHeld held;
  RestoreTerminal();
  rt::posix::RaiseWithDefaultAction(SIGHUP);
  _exit(128 + SIGHUP);  // not reached: the default action ends the process
}

bool TakeResize() { return Take(resized); }
bool TakeResume() { return Take(resumed); }
uint32_t Suspensions() { return static_cast<uint32_t>(suspensions); }

}  // namespace con
