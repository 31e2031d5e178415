// What the caller walk needs from the fault handler: where the fault was
// and the stack pointer at that moment, the lowest place the walk may read.
#pragma once

#include <cstdint>

namespace rt::posix {

extern uintptr_t FaultAddress;
extern uintptr_t FaultStackPointer;

}  // namespace rt::posix
