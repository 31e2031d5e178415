// The probe's few machine instructions, on x86-64.
#pragma once

#include <cstdint>

// The frame pointer 64 MiB below the stack, then a store to `address`.
[[gnu::always_inline]] inline void BreakFramePointerAndStore(uintptr_t address) {
  asm volatile(
      "lea -0x4000000(%%rsp), %%rbp\n\t"
      "movl $1, (%0)" ::"r"(address)
      : "memory");
}
// A breakpoint trap.
[[gnu::always_inline]] inline void BreakpointTrap() { asm volatile("int3"); }
// An instruction only the kernel may run.
[[gnu::always_inline]] inline void PrivilegedInstruction() { asm volatile("hlt"); }

// How this processor reports them: a breakpoint as an exception of its
// own (SIGTRAP), a privileged instruction as one, and a
// division by zero as a fault of its own.
constexpr const char* TrapReport = "Exception : Unknown Run-Time error : 255";
constexpr const char* PrivilegedReport = "EPrivilege : Privileged instruction";
constexpr bool DivisionByZeroFaults = true;
// The unwind tables find a caller through the frame pointer here: one that
// points off the stack ends the walk before any caller.
constexpr int BrokenFrameCallers = 0;
// The walk out of a fault goes through the signal frame to the callers.
constexpr bool SignalFrameCallers = true;
