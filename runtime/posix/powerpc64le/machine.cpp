// The little-endian 64-bit POWER processor (ppc64el) as the fault handler
// reads it.
#include <asm/ptrace.h>
#include <ucontext.h>

#include "runtime/posix/machine.h"

namespace rt::posix {

// r31, the frame pointer GCC keeps; the call-frame address (the caller's
// stack pointer) lies within a small routine's frame above it.
const int FramePointerRegister = 31;
const uintptr_t StartupFrameReach = 4096;

FaultPlace FaultPlaceOf(const void* signal_context) {
  const auto* context = static_cast<const ucontext_t*>(signal_context);
  return FaultPlace{static_cast<uintptr_t>(context->uc_mcontext.gp_regs[PT_NIP]),
                    static_cast<uintptr_t>(context->uc_mcontext.gp_regs[1])};
}

}  // namespace rt::posix

namespace rt {

// A privileged instruction raises SIGILL here: there is no
// general-protection SIGSEGV to tell apart.
bool IsPrivilegedInstruction(const uint8_t*) { return false; }

}  // namespace rt
