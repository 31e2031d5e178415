// Start-up, units and the exit sequence.
//
// A program is a list of units started in order and a main program. Each
// unit may have a shut-down routine; the exit sequence runs those of the
// units whose start finished, in reverse order. Every end goes through the
// exit sequence: the main program's return, Halt, and every fatal error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace rt {

struct Unit {
  const char* Name;
  void (*Start)();
  void (*Shutdown)();  // may be null
  // Whether Shutdown may run inside a fault handler; releasing heap memory
  // may not, and is left to the process's end there.
  bool ShutdownIsSignalSafe = false;
};

// Starts the core run-time, then each unit, then runs the main program and
// the exit sequence with status 0. Never returns.
[[noreturn]] void RunProgram(std::initializer_list<Unit> units, void (*main_program)());

// Sets the exit status and runs the exit sequence.
[[noreturn]] void Halt(uint8_t code);

// What must happen before a report reaches the user's terminal (the console
// puts its last frame on the screen and gives the terminal back), and what
// to do instead if that faults (give the terminal back, safely from a
// signal handler). Run once.
void SetBeforeReport(void (*hook)(), void (*if_it_faults)());
void BeforeReport();

// Called on a fault while a fault is being handled, and on a run-time error:
// if it happened in the before-report hook, the hook is abandoned for its
// safe alternative and the report goes on; otherwise this returns and the
// caller ends at once (or raises the error).
void AbandonBeforeReport();

// Memory set aside at start-up for the way out: an error for running out of
// memory gives it back before anything else, so the last frame and the
// report find the memory they need.
constexpr size_t MemoryReserveBytes = 256 * 1024;
void ReleaseMemoryReserve();

}  // namespace rt
