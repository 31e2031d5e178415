// The probe's few machine instructions, on little-endian 64-bit POWER.
#pragma once

#include <cstdint>

// The frame pointer (r31) 64 MiB below the stack, then a store to `address`.
[[gnu::always_inline]] inline void BreakFramePointerAndStore(uintptr_t address) {
  asm volatile(
      "addis 31, 1, -0x400\n\t"
      "li 9, 1\n\t"
      "stw 9, 0(%0)" ::"b"(address)
      : "r9", "memory");
}
// A breakpoint trap.
[[gnu::always_inline]] inline void BreakpointTrap() { asm volatile("trap"); }
// An instruction only the kernel may run: reading the machine state register.
[[gnu::always_inline]] inline void PrivilegedInstruction() { asm volatile("mfmsr 3" ::: "r3"); }

// How this processor reports them: a breakpoint as an exception of its
// own (SIGTRAP), a privileged instruction as one, and
// dividing by zero gives an undefined result without a fault.
constexpr const char* TrapReport = "Exception : Unknown Run-Time error : 255";
constexpr const char* PrivilegedReport = "EPrivilege : Privileged instruction";
constexpr bool DivisionByZeroFaults = false;
// The unwind tables find a caller through the frame pointer (r31) here:
// one that points off the stack ends the walk before any caller.
constexpr int BrokenFrameCallers = 0;
// The walk out of a fault goes through the signal frame, which the
// unwinder knows by the kernel's return trampoline (addi r1,r1,128;
// li r0,172; sc). qemu-user, which runs these tests here, returns through
// a trampoline of its own without the first instruction (li r0,172; sc),
// so the walk ends there and a fault's report lists no caller: the
// callers of faults are not counted on this processor.
constexpr bool SignalFrameCallers = false;
