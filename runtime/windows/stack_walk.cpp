// The caller walk on Windows. The compiler places the frame pointer
// anywhere in the frame that the unwind tables say (not at the saved
// link), so the walk follows the platform's unwinder instead: each step
// is one RtlVirtualUnwind from the image's own unwind information.
#include "runtime/stack_walk.h"

#include <windows.h>

#include <cstdint>

#include "runtime/windows/fault_context.h"

namespace rt {

namespace {

// Frames the walk may pass through to reach the routine that was named
// (the run-time's own, between the guard and here).
constexpr int MaxOwnFrames = 64;

// Moves `context` to the caller of the routine it is in; false at the end
// of the stack or where a step would leave it.
bool StepOut(CONTEXT& context) {
  ULONG_PTR limit = ProgramStackLow, base = ProgramStackHigh;
  if (base == 0) GetCurrentThreadStackLimits(&limit, &base);
  DWORD64 stack_pointer = context.Rsp;
  if (stack_pointer < limit || stack_pointer >= base) return false;
  DWORD64 image_base = 0;
  PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &image_base, nullptr);
  if (function == nullptr) {
    // A leaf routine without unwind information: its return address is on top.
    context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
    context.Rsp += sizeof(DWORD64);
  } else {
    void* handler_data = nullptr;
    DWORD64 establisher = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, context.Rip, function, &context, &handler_data, &establisher,
                     nullptr);
  }
  return context.Rip != 0 && context.Rsp > stack_pointer && context.Rsp < base;
}

// The context of the routine that holds `address`: the fault's own, or
// found by walking out from here.
bool ContextAt(const void* address, CONTEXT& context) {
  auto rip = reinterpret_cast<DWORD64>(address);
  if (HaveFaultContext && FaultContext.Rip == rip) {
    context = FaultContext;
    return true;
  }
  RtlCaptureContext(&context);
  for (int i = 0; i < MaxOwnFrames; ++i) {
    if (!StepOut(context)) return false;
    if (context.Rip == rip) return true;
  }
  return false;
}

}  // namespace

void* CodeAddressOf(void* return_address) { return return_address; }

size_t WalkCallers(const void* address, void** addresses, size_t max, WalkEnd end) {
  CONTEXT context;
  if (!ContextAt(address, context)) return 0;
  auto top = reinterpret_cast<DWORD64>(StartupFrame);
  size_t count = 0;
  while (count < max && StepOut(context)) {
    // The start-up routine's frame pointer is back: the routine just left
    // was the main program.
    bool into_startup = context.Rbp == top;
    if (into_startup && end == WalkEnd::AtMainProgram) break;
    addresses[count++] = reinterpret_cast<void*>(context.Rip);
    if (into_startup) break;
  }
  return count;
}

}  // namespace rt
