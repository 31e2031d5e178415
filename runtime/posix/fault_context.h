// Between the fault handler and the caller walk: where the fault was and
// the stack pointer at that moment, the lowest place the walk may read; and
// the walk's way out when it faults itself (a frame the unwinder follows
// off the stack before the walk can check it).
#pragma once

#include <cstdint>

namespace rt::posix {

extern uintptr_t FaultAddress;
extern uintptr_t FaultStackPointer;

// From the fault handler: if a walk is in progress, it ends at once with
// the callers it found (never returns then); otherwise returns.
void AbandonWalk();

}  // namespace rt::posix
