// The 32-bit ARM processor (armhf, Thumb-2 code) as the fault handler reads it.
#include <ucontext.h>

#include "runtime/posix/machine.h"

namespace rt::posix {

// r7, the frame pointer of Thumb code (ARM code keeps it in r11, but
// Debian builds Thumb-2); the call-frame address lies within a small
// routine's frame above it.
const int FramePointerRegister = 7;
const uintptr_t StartupFrameReach = 4096;
// A return into Thumb code has the lowest bit set; the unwinder's own
// addresses do not. The unwinder keeps no call-frame address: each frame's
// unwound stack pointer (r13) stands for it.
const uintptr_t CodeAddressMask = ~uintptr_t{1};
const int CallFrameRegister = 13;

FaultPlace FaultPlaceOf(const void* signal_context) {
  const auto* context = static_cast<const ucontext_t*>(signal_context);
  return FaultPlace{static_cast<uintptr_t>(context->uc_mcontext.arm_pc),
                    static_cast<uintptr_t>(context->uc_mcontext.arm_sp)};
}

}  // namespace rt::posix

namespace rt {

// An instruction user code may not run raises SIGILL here: there is no
// general-protection SIGSEGV to tell apart.
bool IsPrivilegedInstruction(const uint8_t*) { return false; }

}  // namespace rt
