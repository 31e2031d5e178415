// Between the fault handler and the caller walk: where the fault was, the
// stack pointer at that moment (the lowest place the walk may read) and the
// saved registers; and
// the walk's way out when it faults itself (a frame the unwinder follows
// off the stack before the walk can check it).
#pragma once

#include <cstdint>

namespace rt::posix {

extern uintptr_t FaultAddress;
extern uintptr_t FaultStackPointer;
// The fault's saved registers (its signal handler's context), which the
// unwinder reads back through the signal frame.
extern void* FaultContext;

// From the fault handler: if a walk is in progress, it ends at once with
// the callers it found (never returns then); otherwise returns.
void AbandonWalk();

}  // namespace rt::posix
