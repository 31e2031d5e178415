// What the caller walk needs from the fault handler: the processor state
// at the fault being reported (the walk starts from it instead of from its
// own place), and the bounds of the program's stack, taken at start-up
// (a report runs on a fiber whose stack is another).
#pragma once

#include <windows.h>

namespace rt {

extern CONTEXT FaultContext;
extern bool HaveFaultContext;
extern ULONG_PTR ProgramStackLow, ProgramStackHigh;

}  // namespace rt
