// The probe's few machine instructions, on IBM Z (s390x).
#pragma once

#include <cstdint>

// The frame pointer (r11) 64 MiB below the stack, then a store to `address`.
[[gnu::always_inline]] inline void BreakFramePointerAndStore(uintptr_t address) {
  asm volatile(
      "lgr %%r11, %%r15\n\t"
      "agfi %%r11, -0x4000000\n\t"
      "lhi %%r1, 1\n\t"
      "st %%r1, 0(%0)" ::"a"(address)
      : "r1", "memory");
}
// A breakpoint trap: the two-byte instruction debuggers plant, 0x0001.
[[gnu::always_inline]] inline void BreakpointTrap() { asm volatile(".hword 0x0001"); }
// An instruction only the kernel may run: purging the address-translation
// buffer.
[[gnu::always_inline]] inline void PrivilegedInstruction() { asm volatile("ptlb"); }

// How this processor reports them: the breakpoint, outside a debugger, as
// an illegal instruction; a division by zero as a fault of its own; and a
// privileged instruction as one (SIGILL, ILL_PRVOPC), but not under
// qemu-user, which runs the tests here: it has no system instructions and
// reports each as an illegal opcode (ILL_ILLOPC), so that case is left out
// (nullptr) on this processor. The signal's code maps to the report by the
// fault table's own test on every processor.
constexpr const char* TrapReport = "EAccessViolation : Access violation";
constexpr const char* PrivilegedReport = nullptr;
constexpr bool DivisionByZeroFaults = true;
// The unwind tables find a caller through the frame pointer (r11) here:
// one that points off the stack ends the walk before any caller.
constexpr int BrokenFrameCallers = 0;
// The walk out of a fault goes through the signal frame to the callers.
constexpr bool SignalFrameCallers = true;
