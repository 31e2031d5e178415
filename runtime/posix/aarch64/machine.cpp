// The AArch64 processor as the fault handler reads it.
#include "runtime/posix/machine.h"

#include <ucontext.h>

namespace rt::posix {

// x29; the frame record it points at lies at the bottom of the frame, so
// the call-frame address is the frame's size above it: a small routine's,
// within a page.
const int FramePointerRegister = 29;
const uintptr_t StartupFrameReach = 4096;
const uintptr_t CodeAddressMask = ~uintptr_t{0};
const int CallFrameRegister = NoCallFrameRegister;

FaultPlace FaultPlaceOf(const void* signal_context) {
  const auto* context = static_cast<const ucontext_t*>(signal_context);
  return FaultPlace{static_cast<uintptr_t>(context->uc_mcontext.pc), static_cast<uintptr_t>(context->uc_mcontext.sp)};
}

// The unwind tables reach every routine here, the C library's included.
bool ResumeFaultInCaller(void*, uintptr_t&) { return false; }

}  // namespace rt::posix

namespace rt {

// An instruction user code may not run raises SIGILL here, never a
// general-protection fault: there is no such SIGSEGV to tell apart.
bool IsPrivilegedInstruction(const uint8_t*) { return false; }

}  // namespace rt
