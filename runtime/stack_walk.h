// Listing the callers of the routine in which a run-time error was found.
//
// The routine is named by an address inside it: the raise address, just
// after a guard's call, or the faulting instruction. The walk follows the
// unwind tables from its own place out to that routine and on to its
// callers (runtime/posix/: the call-frame information, through a signal
// frame where there is one; runtime/windows/: the platform's unwinder),
// so it also passes through library code built without frame pointers.
// Every step is checked before it is taken, so a broken stack gives a
// short list rather than a second fault.
#pragma once

#include <cstddef>

namespace rt {

// The frame of the routine that called the main program, set by the
// start-up code before any unit starts: the walk ends there.
extern void* StartupFrame;

enum class WalkEnd {
  AtMainProgram,    // stop at the main program: its caller is not listed
  IntoStartupCode,  // also list the return address out of the main program
};

// The code address a return address stands for, as the unwind tables and
// addr2line name code: on 32-bit ARM a return into Thumb code carries the
// processor's Thumb state in its lowest bit, which is taken off here.
void* CodeAddressOf(void* return_address);

// Fills at most `max` return addresses of the callers of the routine that
// holds `address`, innermost first; returns the count.
size_t WalkCallers(const void* address, void** addresses, size_t max, WalkEnd end);

}  // namespace rt
