// The fault table in POSIX terms: a signal and its code.
#pragma once

#include <cstdint>

namespace rt {

// What the handler learned of a segmentation fault besides its signal.
enum class SegmentationKind {
  Access,                 // an address that cannot be read or written
  StackExhausted,         // just below the stack pointer: the stack ran out
  PrivilegedInstruction,  // an instruction user code may not run
};

// The run-time error number of a fault.
uint16_t RunErrorOfFault(int signal_number, int code, SegmentationKind kind = SegmentationKind::Access);

}  // namespace rt
