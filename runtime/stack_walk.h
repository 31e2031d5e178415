// Listing the callers of the routine in which a run-time error was found.
//
// A routine is named by an address inside it (the raise address: just
// after a guard's call, or the faulting instruction) and its frame. Both
// walks follow the unwind tables (runtime/posix/: the call-frame
// information, through a signal frame; runtime/windows/: the platform's
// unwinder) and find the routine by its address; the frame is what a
// run-time error carries, kept for walks that follow frame pointers.
// Every step is checked before it is taken, so a broken stack gives a
// short list rather than a second fault.
#pragma once

#include <cstddef>

namespace rt {

// The frame of the routine that called the main program, set by the
// start-up code before any unit starts: the walk ends there.
extern void* StartupFrame;

// The caller's frame of the routine that runs this.
[[gnu::always_inline]] inline void* CallerFrame() { return *static_cast<void**>(__builtin_frame_address(0)); }

enum class WalkEnd {
  AtMainProgram,    // stop at the main program: its frame has no caller link
  IntoStartupCode,  // also list the return address out of the main program
};

// Fills at most `max` return addresses of the callers of the routine that
// holds `address` with frame `frame`, innermost first; returns the count.
size_t WalkCallers(const void* address, void* frame, void** addresses, size_t max, WalkEnd end);

}  // namespace rt
