// Every signal the program handles, installed in one place.
//
// The table keeps the action each handler replaced. A signal the program
// was started with ignored (SIGHUP under nohup, say) stays ignored: whoever
// started us asked for that. Only the run-time's own (the processor faults
// and the output pipe) are taken whatever they were.
#pragma once

#include <csignal>

namespace rt::posix {

using SignalHandler = void (*)(int signal_number, siginfo_t* info, void* context);

enum class OnAlternateStack : bool { No, Yes };

// Installs `handler` for `signal_number` with `flags` (SA_SIGINFO is
// added), unless the signal was ignored at start. The signals in `blocked`
// wait while the handler runs.
void HandleSignal(int signal_number, SignalHandler handler, int flags = 0,
                  OnAlternateStack stack = OnAlternateStack::No, const sigset_t* blocked = nullptr);
void IgnoreSignal(int signal_number);

// From inside a handler: the signal again with the system's default action
// (end, or stop), unblocked for that moment only, so that it takes effect at
// once while every other signal the handler blocks stays blocked. Returns
// only when the default action is to stop and the process was continued
// (or the system discarded the stop); the signal is then blocked as before
// and the handler installed again.
void RaiseWithDefaultAction(int signal_number);

}  // namespace rt::posix
