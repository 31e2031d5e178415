// The signals that concern the terminal: every signal that would end the
// process gives the terminal back before the process dies of it (KILL
// cannot be caught), Ctrl+Z lends it back for the stop and takes it again
// after, in the foreground only (also when the system discards the stop,
// as it does for a program that leads its own session), and a resize is
// noted for the next frame. While one of these handlers runs, the others
// wait; a stop or an ending signal that comes while the program counts
// the terminal's answers waits for the count (answer_ledger.h).
#pragma once

#include <csignal>
#include <cstdint>

namespace con {

// Installed before the terminal is taken, so no moment leaves it raw.
void InstallTerminalSignals();

// The terminal's signals wait while the object lives: the main program
// takes and gives back the terminal without a handler in between.
class TerminalSignalsHeld {
 public:
  TerminalSignalsHeld();
  ~TerminalSignalsHeld();
  TerminalSignalsHeld(const TerminalSignalsHeld&) = delete;
  TerminalSignalsHeld& operator=(const TerminalSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The terminal is gone (hung up) while the program ignores the hangup
// signal: it ends as a hangup ends it, the terminal given back as far as
// anything is left of it. Never returns.
[[noreturn]] void EndAsHangUp();

// Whether the terminal changed size, or the program was continued after a
// stop, since the last call: the screen must be repainted.
bool TakeResize();
bool TakeResume();
// How often the terminal has been lent for a stop, since the start: what
// was measured across one tells nothing of the line.
uint32_t Suspensions();

}  // namespace con
