// The 64-bit RISC-V processor as the fault handler reads it.
#include <ucontext.h>

#include "runtime/posix/machine.h"

namespace rt::posix {

// s0 (x8), the frame pointer; it holds the call-frame address itself, so
// the start-up routine's lies at it (a page allowed, as elsewhere).
const int FramePointerRegister = 8;
const uintptr_t StartupFrameReach = 4096;
const uintptr_t CodeAddressMask = ~uintptr_t{0};
const int CallFrameRegister = NoCallFrameRegister;

FaultPlace FaultPlaceOf(const void* signal_context) {
  const auto* context = static_cast<const ucontext_t*>(signal_context);
  return FaultPlace{static_cast<uintptr_t>(context->uc_mcontext.__gregs[REG_PC]),
                    static_cast<uintptr_t>(context->uc_mcontext.__gregs[REG_SP])};
}

}  // namespace rt::posix

namespace rt {

// Reading a supervisor register raises SIGILL here: there is no
// general-protection SIGSEGV to tell apart.
bool IsPrivilegedInstruction(const uint8_t*) { return false; }

}  // namespace rt
