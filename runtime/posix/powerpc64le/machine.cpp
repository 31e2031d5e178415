// The little-endian 64-bit POWER processor (ppc64el) as the fault handler
// reads it.
#include <asm/ptrace.h>
#include <ucontext.h>

#include "runtime/posix/machine.h"

namespace rt::posix {

// GCC keeps a frame pointer in r31 (the stack pointer once the frame is
// set up), but the unwinder may not know where a frame saved it (reading
// it then reads address 0), so the start-up frame is known by the
// call-frame address; its own lies within a small routine's frame above.
const int FramePointerRegister = StartupByCallFrame;
const uintptr_t StartupFrameReach = 4096;
const uintptr_t CodeAddressMask = ~uintptr_t{0};
const int CallFrameRegister = NoCallFrameRegister;

FaultPlace FaultPlaceOf(const void* signal_context) {
  const auto* context = static_cast<const ucontext_t*>(signal_context);
  return FaultPlace{static_cast<uintptr_t>(context->uc_mcontext.gp_regs[PT_NIP]),
                    static_cast<uintptr_t>(context->uc_mcontext.gp_regs[1])};
}

// The unwind tables reach every routine here, the C library's included.
bool ResumeFaultInCaller(void*, uintptr_t&) { return false; }

}  // namespace rt::posix

namespace rt {

// A privileged instruction raises SIGILL here: there is no
// general-protection SIGSEGV to tell apart.
bool IsPrivilegedInstruction(const uint8_t*) { return false; }

}  // namespace rt
