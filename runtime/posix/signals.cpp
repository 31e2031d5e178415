#include "runtime/posix/signals.h"

namespace rt::posix {

namespace {

struct HandledSignal {
  bool Installed;
  struct sigaction Ours;
  struct sigaction Previous;
};

// One row per signal number.
HandledSignal table[NSIG] = {};

HandledSignal* Find(int signal_number) {
  if (signal_number <= 0 || signal_number >= NSIG) return nullptr;
  return &table[signal_number];
}

// The run-time's own signals, which it needs whatever it was started
// with: the processor faults and the output pipe. Every other signal comes
// from a user or a parent, and one they set to be ignored stays so.
bool RunTimeNeeds(int signal_number) {
  switch (signal_number) {
    case SIGTRAP:
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGPIPE: return true;
    default: return false;
  }
}

void Install(int signal_number, HandledSignal& entry, const struct sigaction& action) {
  struct sigaction previous {};
  sigaction(signal_number, nullptr, &previous);
  if (!entry.Installed) entry.Previous = previous;
  if (entry.Previous.sa_handler == SIG_IGN && !RunTimeNeeds(signal_number)) return;
  entry.Ours = action;
  entry.Installed = true;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void HandleSignal(int signal_number, SignalHandler handler, int flags, OnAlternateStack stack,
                  const sigset_t* blocked) {
  HandledSignal* entry = Find(signal_number);
  if (entry == nullptr) return;
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = flags | SA_SIGINFO | (stack == OnAlternateStack::Yes ? SA_ONSTACK : 0);
  if (blocked != nullptr)
    action.sa_mask = *blocked;
  else
    sigemptyset(&action.sa_mask);
  Install(signal_number, *entry, action);
}

void IgnoreSignal(int signal_number) {
  HandledSignal* entry = Find(signal_number);
  if (entry == nullptr) return;
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  Install(signal_number, *entry, action);
}

void RaiseWithDefaultAction(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t only, previous;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, &previous);
  raise(signal_number);
  // Still here: the default action was to stop, and we were continued (or
  // the system discarded the stop). Blocked again before the handler is
  // back, so one arriving meanwhile waits for the handler.
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  HandledSignal* entry = Find(signal_number);
  if (entry != nullptr && entry->Installed) sigaction(signal_number, &entry->Ours, nullptr);
}

}  // namespace rt::posix
