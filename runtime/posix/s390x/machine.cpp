// The s390x processor (IBM Z, big-endian) as the fault handler reads it.
#include <ucontext.h>

#include "runtime/posix/machine.h"

namespace rt::posix {

// GCC keeps a frame pointer in r11, but the address it gives as a
// routine's frame is the stack pointer at its entry, held by no register.
const int FramePointerRegister = StartupByCallFrame;
const uintptr_t StartupFrameReach = 4096;
const uintptr_t CodeAddressMask = ~uintptr_t{0};
const int CallFrameRegister = NoCallFrameRegister;

FaultPlace FaultPlaceOf(const void* signal_context) {
  const auto* context = static_cast<const ucontext_t*>(signal_context);
  return FaultPlace{static_cast<uintptr_t>(context->uc_mcontext.psw.addr),
                    static_cast<uintptr_t>(context->uc_mcontext.gregs[15])};
}

// The unwind tables reach every routine here, the C library's included.
bool ResumeFaultInCaller(void*, uintptr_t&) { return false; }

}  // namespace rt::posix

namespace rt {

// A privileged operation raises SIGILL here: there is no
// general-protection SIGSEGV to tell apart.
bool IsPrivilegedInstruction(const uint8_t*) { return false; }

}  // namespace rt
