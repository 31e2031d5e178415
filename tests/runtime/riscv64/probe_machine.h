// The probe's few machine instructions, on 64-bit RISC-V.
#pragma once

#include <cstdint>

// The frame pointer (s0) 64 MiB below the stack, then a store to `address`.
[[gnu::always_inline]] inline void BreakFramePointerAndStore(uintptr_t address) {
  asm volatile(
      "li t0, 0x4000000\n\t"
      "sub s0, sp, t0\n\t"
      "li t1, 1\n\t"
      "sw t1, 0(%0)" ::"r"(address)
      : "t0", "t1", "memory");
}
// A breakpoint trap.
[[gnu::always_inline]] inline void BreakpointTrap() { asm volatile("ebreak"); }
// An instruction only the kernel may run: reading the supervisor's status.
[[gnu::always_inline]] inline void PrivilegedInstruction() { asm volatile("csrr t0, sstatus" ::: "t0"); }

// How this processor reports them: a breakpoint as an exception of its
// own (SIGTRAP), a privileged instruction is an illegal
// one, and dividing by zero gives all ones without a fault.
constexpr const char* TrapReport = "Exception : Unknown Run-Time error : 255";
constexpr const char* PrivilegedReport = "EAccessViolation : Access violation";
constexpr bool DivisionByZeroFaults = false;
// The unwind tables find a caller through the frame pointer (s0) here:
// one that points off the stack ends the walk before any caller.
constexpr int BrokenFrameCallers = 0;
// The walk out of a fault goes through the signal frame to the callers.
constexpr bool SignalFrameCallers = true;
