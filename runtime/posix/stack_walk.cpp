// The caller walk on POSIX follows the call-frame information the compiler
// and the libraries leave in the image (the unwinder's own tables), from
// the walk's own place, through a signal frame where there is one, out to
// the routine that was named and on to its callers. Unlike a chain of
// frame pointers it also walks through library code built without them,
// so a fault in the C library still lists the game routine that called it.
#include <unwind.h>

#include <csetjmp>
#include <csignal>
#include <cstdint>

#include "runtime/posix/fault_context.h"
#include "runtime/posix/machine.h"
#include "runtime/stack_walk.h"

namespace rt {

namespace {

// Frames the walk may pass through to reach the routine that was named:
// the run-time's own, the fault handler's and the signal frame.
constexpr int MaxOwnFrames = 64;

std::jmp_buf out_of_walk;
volatile sig_atomic_t walking = 0;
// Where the fault's context was moved to its caller, for any later walk
// of the same fault (the moved context no longer shows the fault).
uintptr_t fault_caller = 0;

struct Walk {
  uintptr_t Address;
  uintptr_t Floor, Ceiling;  // the stack as it was where the walk starts
  void** Addresses;
  size_t Max;
  size_t Count = 0;
  WalkEnd End;
  bool ListNamed = false;  // the routine at Address is itself the first caller
  bool Found = false;
  int OwnFrames = 0;
};

uintptr_t CallFrameAddress(_Unwind_Context* context) {
  if (posix::CallFrameRegister == posix::NoCallFrameRegister) return _Unwind_GetCFA(context);
  return _Unwind_GetGR(context, posix::CallFrameRegister);
}

bool IsStartupFrame(_Unwind_Context* context) {
  if (posix::FramePointerRegister == posix::StartupByCallFrame)
    return _Unwind_GetCFA(context) == reinterpret_cast<uintptr_t>(StartupFrame);
  return _Unwind_GetGR(context, posix::FramePointerRegister) == reinterpret_cast<uintptr_t>(StartupFrame);
}

_Unwind_Reason_Code Step(_Unwind_Context* context, void* data) {
  Walk& walk = *static_cast<Walk*>(data);
  int before_instruction = 0;
  uintptr_t ip = _Unwind_GetIPInfo(context, &before_instruction);
  if (!walk.Found) {
    walk.Found = ip == walk.Address;
    if (walk.Found && walk.ListNamed) {
      // A fault's caller taken from its registers: its place is the
      // fault's stack pointer, where the next caller is checked from.
      walk.Addresses[walk.Count++] = reinterpret_cast<void*>(ip);
      return walk.Count == walk.Max ? _URC_END_OF_STACK : _URC_NO_REASON;
    }
    return ++walk.OwnFrames < MaxOwnFrames || walk.Found ? _URC_NO_REASON : _URC_END_OF_STACK;
  }
  // A caller: checked before it is listed and before the step beyond it.
  // Each lies higher on the stack than the one before; the first may lie
  // where the stack pointer was, when the named routine had no frame of
  // its own (a library leaf routine on AArch64).
  uintptr_t cfa = CallFrameAddress(context);
  bool below_floor = walk.Count == 0 ? cfa < walk.Floor : cfa <= walk.Floor;
  if (ip == 0 || below_floor || cfa > walk.Ceiling) return _URC_END_OF_STACK;
  bool startup_code = IsStartupFrame(context);
  if (startup_code && walk.End == WalkEnd::AtMainProgram) return _URC_END_OF_STACK;
  walk.Addresses[walk.Count++] = reinterpret_cast<void*>(ip);
  if (startup_code || walk.Count == walk.Max) return _URC_END_OF_STACK;
  walk.Floor = cfa;
  return _URC_NO_REASON;
}

void RunWalk(Walk& walk) {
  if (setjmp(out_of_walk) == 0) {
    walking = 1;
    _Unwind_Backtrace(Step, &walk);
  }
  walking = 0;
}

}  // namespace

void* CodeAddressOf(void* return_address) {
  return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(return_address) & posix::CodeAddressMask);
}

size_t WalkCallers(const void* address, void** addresses, size_t max, WalkEnd end) {
  if (StartupFrame == nullptr || max == 0) return 0;
  Walk walk{reinterpret_cast<uintptr_t>(address), 0, 0, addresses, max, 0, end};
  // The callers lie between the stack pointer where the routine stopped
  // (the fault's, or this walk's own) and the start-up routine's frame.
  bool at_fault = walk.Address == posix::FaultAddress;
  walk.Floor = at_fault ? posix::FaultStackPointer : reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  walk.Ceiling = reinterpret_cast<uintptr_t>(StartupFrame) + posix::StartupFrameReach;
  RunWalk(walk);
  // A routine that faulted without unwind tables of its own stops the
  // walk at once; where the processor knows its caller from the fault's
  // registers, the walk goes again from there, listing that caller first.
  if (at_fault && walk.Count == 0 && posix::FaultContext != nullptr &&
      (fault_caller != 0 || posix::ResumeFaultInCaller(posix::FaultContext, fault_caller))) {
    Walk again{fault_caller, walk.Floor, walk.Ceiling, addresses, max, 0, end, true};
    RunWalk(again);
    return again.Count;
  }
  return walk.Count;
}

void posix::AbandonWalk() {
  if (!walking) return;
  walking = 0;
  std::longjmp(out_of_walk, 1);
}

}  // namespace rt
