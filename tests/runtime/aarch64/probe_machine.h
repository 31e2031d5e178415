// The probe's few machine instructions, on AArch64.
#pragma once

#include <cstdint>

// The frame pointer 64 MiB below the stack, then a store to `address`.
[[gnu::always_inline]] inline void BreakFramePointerAndStore(uintptr_t address) {
  asm volatile(
      "mov x9, #0x4000000\n\t"
      "sub x29, sp, x9\n\t"
      "mov w10, #1\n\t"
      "str w10, [%0]" ::"r"(address)
      : "x9", "x10", "memory");
}
// A breakpoint trap.
[[gnu::always_inline]] inline void BreakpointTrap() { asm volatile("brk #0"); }
// An instruction only the kernel may run: reading a system register of
// the kernel's level.
[[gnu::always_inline]] inline void PrivilegedInstruction() { asm volatile("mrs x0, ttbr0_el1" ::: "x0"); }

// How this processor reports them: a breakpoint as an exception of its
// own (SIGTRAP), a privileged instruction is an illegal
// one (SIGILL), and dividing by zero gives 0 without a fault.
constexpr const char* TrapReport = "Exception : Unknown Run-Time error : 255";
constexpr const char* PrivilegedReport = "EAccessViolation : Access violation";
constexpr bool DivisionByZeroFaults = false;
// The unwind tables find a routine's caller from the stack pointer here,
// whatever the frame pointer holds: the caller is found all the same.
constexpr int BrokenFrameCallers = 1;
// The walk out of a fault goes through the signal frame to the callers.
constexpr bool SignalFrameCallers = true;
