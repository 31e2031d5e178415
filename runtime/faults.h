// Processor faults become run-time errors with the faulting instruction's
// address and the faulting routine's place on the stack. Each platform
// recognises its own faults (runtime/posix/, runtime/windows/) and maps
// them by the fault table; a stack overflow (202) is reported like any
// other fault.
#pragma once

#include <csignal>

namespace rt {

// Registers the handler for faults nothing else handles.
void InstallFaultHandler();

// True while the run-time is ending the program from inside a fault
// handler: shut-down steps that are not safe there are skipped.
extern volatile sig_atomic_t InFaultHandler;

}  // namespace rt
