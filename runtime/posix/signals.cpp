#include "runtime/posix/signals.h"

namespace rt::posix {

namespace {

struct HandledSignal {
  int Number;
  bool Installed;
  struct sigaction Ours;
  struct sigaction Previous;
};

// Processor faults, the output pipe, then the terminal's signals.
HandledSignal table[] = {
    {SIGTRAP, false, {}, {}}, {SIGSEGV, false, {}, {}},  {SIGBUS, false, {}, {}},  {SIGILL, false, {}, {}},
    {SIGFPE, false, {}, {}},  {SIGPIPE, false, {}, {}},  {SIGINT, false, {}, {}},  {SIGTERM, false, {}, {}},
    {SIGHUP, false, {}, {}},  {SIGQUIT, false, {}, {}},  {SIGABRT, false, {}, {}}, {SIGTSTP, false, {}, {}},
    {SIGCONT, false, {}, {}}, {SIGWINCH, false, {}, {}},
};

HandledSignal* Find(int signal_number) {
  for (HandledSignal& entry : table)
    if (entry.Number == signal_number) return &entry;
  return nullptr;
}

// The signals a user or a parent sends; faults and the pipe are ours.
bool KeepsIgnored(int signal_number) {
  switch (signal_number) {
    case SIGINT:
    case SIGTERM:
    case SIGHUP:
    case SIGQUIT:
    case SIGTSTP: return true;
    default: return false;
  }
}

void Install(HandledSignal& entry, const struct sigaction& action) {
  struct sigaction previous {};
  sigaction(entry.Number, nullptr, &previous);
  if (!entry.Installed) entry.Previous = previous;
  if (entry.Previous.sa_handler == SIG_IGN && KeepsIgnored(entry.Number)) return;
  entry.Ours = action;
  entry.Installed = true;
  sigaction(entry.Number, &action, nullptr);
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
  Install(*entry, action);
}

void IgnoreSignal(int signal_number) {
  HandledSignal* entry = Find(signal_number);
  if (entry == nullptr) return;
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  Install(*entry, action);
}

void RaiseWithDefaultAction(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  // Still here: the default action was to stop, and we were continued.
  HandledSignal* entry = Find(signal_number);
  if (entry != nullptr && entry->Installed) sigaction(signal_number, &entry->Ours, nullptr);
}

}  // namespace rt::posix
