// The x86-64 processor as the fault handler reads it.
#include "runtime/posix/machine.h"

#include <ucontext.h>

#include "runtime/posix/x86/privileged_instruction.h"

namespace rt::posix {

// rbp; the frame pointer points at the saved rbp, just below the return
// address, so the call-frame address is two words above it.
const int FramePointerRegister = 6;
const uintptr_t StartupFrameReach = 2 * sizeof(void*);
const uintptr_t CodeAddressMask = ~uintptr_t{0};
const int CallFrameRegister = NoCallFrameRegister;

FaultPlace FaultPlaceOf(const void* signal_context) {
  const auto* context = static_cast<const ucontext_t*>(signal_context);
  return FaultPlace{static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]),
                    static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP])};
}

// The unwind tables reach every routine here, the C library's included.
bool ResumeFaultInCaller(void*, uintptr_t&) { return false; }

}  // namespace rt::posix

namespace rt {

bool IsPrivilegedInstruction(const uint8_t* code) { return posix::IsPrivilegedX86Instruction(code, true); }

}  // namespace rt
