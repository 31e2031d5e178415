// The probe's few machine instructions, on 32-bit ARM (Thumb-2 code).
#pragma once

#include <cstdint>

// The frame pointer (r7) 64 MiB below the stack, then a store to `address`.
[[gnu::always_inline]] inline void BreakFramePointerAndStore(uintptr_t address) {
  asm volatile(
      "sub r7, sp, #0x4000000\n\t"
      "movs r3, #1\n\t"
      "str r3, [%0]" ::"r"(address)
      : "r3", "memory");
}
// A breakpoint trap.
[[gnu::always_inline]] inline void BreakpointTrap() { asm volatile("bkpt #0"); }
// An instruction only the kernel may run: reading the system control
// register.
[[gnu::always_inline]] inline void PrivilegedInstruction() { asm volatile("mrc p15, 0, r0, c1, c0, 0" ::: "r0"); }

// How this processor reports them: a breakpoint as an exception of its
// own (SIGTRAP), a privileged instruction is an illegal
// one, and a division by zero is found by the division helper (the
// processor has no divide instruction), which the run-time replaces.
constexpr const char* TrapReport = "Exception : Unknown Run-Time error : 255";
constexpr const char* PrivilegedReport = "EAccessViolation : Access violation";
constexpr bool DivisionByZeroFaults = true;
// The unwind tables find a caller through the frame pointer (r7) here: one
// that points off the stack ends the walk before any caller.
constexpr int BrokenFrameCallers = 0;
// The walk out of a fault goes through the signal frame to the callers.
constexpr bool SignalFrameCallers = true;
