// What the fault handler reads of the processor, one folder per processor
// (runtime/posix/x86_64/, aarch64/, arm/, i386/, s390x/, powerpc64le/,
// riscv64/), chosen by the build (cmake/processors.cmake).
#pragma once

#include <cstdint>

namespace rt::posix {

// Where a fault happened and the stack pointer then, from a signal
// handler's context (a ucontext_t).
struct FaultPlace {
  uintptr_t Instruction;
  uintptr_t StackPointer;
};
FaultPlace FaultPlaceOf(const void* signal_context);

// For a fault in a routine the unwind tables do not reach (the C
// library's string routines on 32-bit ARM, where the entry before them
// would be misread as theirs, and on RISC-V, where they have none): where
// that leaf routine returns to, from the link register, when the tables
// reach that place; the saved context is moved there, so the unwinder goes
// on from the caller. False, and nothing moved, elsewhere and on
// processors whose libraries' tables reach every routine.
bool ResumeFaultInCaller(void* signal_context, uintptr_t& caller);

// For the caller walk, which must know the start-up routine's frame: the
// register that holds StartupFrame in it, by its number in the unwind
// tables (the frame pointer); or StartupByCallFrame, where the frame is
// known by the call-frame address the unwinder gives while in it (that of
// the routine it called: its stack pointer at the call, plus the register
// save area on IBM Z), which equals StartupFrame there. On IBM Z the
// compiler's frame address is no register's, and POWER's unwinder does not
// know every register in every frame. And how far above StartupFrame the
// start-up routine's own call-frame address may lie.
constexpr int StartupByCallFrame = -2;
extern const int FramePointerRegister;
extern const uintptr_t StartupFrameReach;
// The bits of a return address that address code (all but the Thumb state
// bit on 32-bit ARM; all elsewhere).
extern const uintptr_t CodeAddressMask;
// The register whose unwound value is a frame's place on the stack, or
// NoCallFrameRegister where the unwinder's own call-frame address serves
// (32-bit ARM's unwinder keeps none: there the stack pointer, r13).
constexpr int NoCallFrameRegister = -1;
extern const int CallFrameRegister;

}  // namespace rt::posix

namespace rt {

// Whether the instruction at `code` needs a privilege user code lacks (on
// x86 the kernel reports running one as a general-protection fault,
// SI_KERNEL; the other processors report it as an illegal instruction, and
// nothing asks this there).
bool IsPrivilegedInstruction(const uint8_t* code);

}  // namespace rt
