// The fault table in POSIX terms: a signal and its code.
#pragma once

#include <cstdint>

namespace rt {

// The run-time error number of a fault; `near_stack_pointer` tells a
// segmentation fault just below the stack pointer (the stack ran out).
uint16_t RunErrorOfFault(int signal_number, int code, bool near_stack_pointer);

}  // namespace rt
