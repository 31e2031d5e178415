// The s390x processor (IBM Z, big-endian) as the fault handler reads it.
#include <ucontext.h>

#include "runtime/posix/machine.h"

namespace rt::posix {

// r11, the frame pointer GCC keeps; the call-frame address lies within
// a small routine's frame above it (its register save area included).
const int FramePointerRegister = 11;
const uintptr_t StartupFrameReach = 4096;

FaultPlace FaultPlaceOf(const void* signal_context) {
  const auto* context = static_cast<const ucontext_t*>(signal_context);
  return FaultPlace{static_cast<uintptr_t>(context->uc_mcontext.psw.addr),
                    static_cast<uintptr_t>(context->uc_mcontext.gregs[15])};
}

}  // namespace rt::posix

namespace rt {

// A privileged operation raises SIGILL here: there is no
// general-protection SIGSEGV to tell apart.
bool IsPrivilegedInstruction(const uint8_t*) { return false; }

}  // namespace rt
