// Run-time errors: how a failed guard or a fault ends the program.
//
// A run-time error carries its number and the code address where it was
// detected; the callers are found from that address by the caller walk
// (stack_walk.h). Once the exception
// layer has started, ErrorProc turns it into a raised exception that nothing
// handles; before that it takes the fallback path: ErrorCode and ErrorAddr
// are recorded and Halt writes the fallback report at exit.
#pragma once

#include <cstdint>

namespace rt {

using ErrorProcType = void (*)(uint16_t number, void* address);

extern ErrorProcType ErrorProc;
extern uint16_t ErrorCode;
extern void* ErrorAddr;

[[noreturn]] void RunError(uint16_t number, void* address);

}  // namespace rt
