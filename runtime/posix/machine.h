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

// For the caller walk: the frame-pointer register's number in the unwind
// tables, and how far above its frame pointer the start-up routine's
// frame (its call-frame address) may lie.
extern const int FramePointerRegister;
extern const uintptr_t StartupFrameReach;

}  // namespace rt::posix

namespace rt {

// Whether the instruction at `code` needs a privilege user code lacks (on
// x86 the kernel reports running one as a general-protection fault,
// SI_KERNEL; the other processors report it as an illegal instruction, and
// nothing asks this there).
bool IsPrivilegedInstruction(const uint8_t* code);

}  // namespace rt
