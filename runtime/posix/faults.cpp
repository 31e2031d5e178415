#include "runtime/faults.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>

#include "runtime/posix/fault_context.h"
#include "runtime/posix/fault_table.h"
#include "runtime/posix/machine.h"
#include "runtime/posix/signals.h"
#include "runtime/program.h"
#include "runtime/run_error.h"

namespace rt {

volatile sig_atomic_t InFaultHandler = 0;

namespace posix {
uintptr_t FaultAddress = 0;
uintptr_t FaultStackPointer = 0;
void* FaultContext = nullptr;
}  // namespace posix

namespace {

// Room for the report path, which keeps everything on this stack. It is
// mapped when the handler is installed, not part of the program's image:
// under an address-space limit too small for it, the C library's own
// start-up still gets its few pages and the run-time reports the lack,
// where a larger image would die inside that start-up without a word.
constexpr size_t FaultStackBytes = 128 * 1024;

// A fault this close below the stack pointer is the stack running out.
constexpr uintptr_t StackOverflowReach = 64 * 1024;

void OnFault(int signal_number, siginfo_t* info, void* context) {
  // A fault while a fault is being handled is not reported a second time:
  // one in the console's last frame leaves that frame out; any other ends
  // the program at once.
  posix::AbandonWalk();
  if (InFaultHandler) {
    AbandonBeforeReport();
    _exit(217);
  }
  InFaultHandler = 1;
  posix::FaultPlace place = posix::FaultPlaceOf(context);
  auto* address = reinterpret_cast<void*>(place.Instruction);
  uintptr_t stack_pointer = place.StackPointer;
  posix::FaultAddress = reinterpret_cast<uintptr_t>(address);
  posix::FaultStackPointer = stack_pointer;
  posix::FaultContext = context;
  auto fault_address = reinterpret_cast<uintptr_t>(info->si_addr);
  SegmentationKind kind = SegmentationKind::Access;
  if (info->si_code == SI_KERNEL && IsPrivilegedInstruction(static_cast<const uint8_t*>(address)))
    kind = SegmentationKind::PrivilegedInstruction;
  else if (fault_address < stack_pointer + 4096 && fault_address + StackOverflowReach > stack_pointer)
    kind = SegmentationKind::StackExhausted;
  RunError(RunErrorOfFault(signal_number, info->si_code, kind), address);
}

}  // namespace

uint16_t RunErrorOfFault(int signal_number, int code, SegmentationKind kind) {
  switch (signal_number) {
    case SIGSEGV:
      switch (kind) {
        case SegmentationKind::Access: return 216;
        case SegmentationKind::StackExhausted: return 202;
        case SegmentationKind::PrivilegedInstruction: return 218;
      }
      return 216;
    case SIGBUS: return 216;
    case SIGILL: return code == ILL_PRVOPC ? 218 : 216;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV:
        case FPE_FLTDIV: return 200;
        case FPE_INTOVF: return 215;
        case FPE_FLTOVF: return 205;
        case FPE_FLTUND: return 206;
        case FPE_FLTRES:
        case FPE_FLTINV:
        case FPE_FLTSUB: return 207;
        default: return 255;
      }
    default: return 255;
  }
}

// A fault inside the handler enters it again (SA_NODEFER) rather than
// killing the process with the signal blocked.
// Without room for its stack the handler is installed all the same (on
// the program's stack), and the start ends at once as out of memory.
void InstallFaultHandler() {
  void* fault_stack = mmap(nullptr, FaultStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (fault_stack != MAP_FAILED) {
    stack_t alternate{};
    alternate.ss_sp = fault_stack;
    alternate.ss_size = FaultStackBytes;
    sigaltstack(&alternate, nullptr);
  }
  for (int signal_number : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP})
    posix::HandleSignal(signal_number, OnFault, SA_NODEFER, posix::OnAlternateStack::Yes);
  if (fault_stack == MAP_FAILED) RunError(203, __builtin_return_address(0));
}

}  // namespace rt
