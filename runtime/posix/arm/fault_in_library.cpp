// A fault in a 32-bit ARM C library routine. The unwinder finds a
// routine's rules in the image's unwind table (.ARM.exidx), sorted by the
// routines' start addresses; the C library's assembly routines (strlen,
// memcpy and the like) have no entries, so an address inside one falls
// under the entry of the routine before it, whose rules lead the unwinder
// nowhere. Such routines are leaves: their caller is still in the link
// register, and the walk goes on from there.
#include <ucontext.h>

#include <cstddef>
#include <cstdint>

#include "runtime/posix/machine.h"

// The unwind table, as the linker bounds it: pairs of words, the first a
// 31-bit offset from itself to the routine's start.
extern "C" const uint32_t __exidx_start[];
extern "C" const uint32_t __exidx_end[];

namespace rt::posix {

namespace {

uintptr_t RoutineStart(const uint32_t* entry) {
  auto offset = static_cast<int32_t>(entry[0] << 1) >> 1;  // sign-extended from 31 bits
  return reinterpret_cast<uintptr_t>(entry) + static_cast<uintptr_t>(offset);
}

// The start of the routine whose entry the unwinder takes for `address`:
// the last entry starting at or before it (0 before the first).
uintptr_t EntryFor(uintptr_t address) {
  size_t low = 0, high = static_cast<size_t>(__exidx_end - __exidx_start) / 2;
  uintptr_t found = 0;
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    uintptr_t start = RoutineStart(__exidx_start + 2 * middle);
    if (start <= address) {
      found = start;
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return found;
}

}  // namespace

// Only when the link register points under another entry than the fault:
// inside the faulting routine itself it is no caller (a routine with a
// frame keeps its caller on the stack, and the unwinder finds it there).
bool ResumeFaultInCaller(void* signal_context, uintptr_t& caller) {
  auto* context = static_cast<ucontext_t*>(signal_context);
  uintptr_t at = context->uc_mcontext.arm_pc, link = context->uc_mcontext.arm_lr & CodeAddressMask;
  if (link == 0 || EntryFor(at) == EntryFor(link)) return false;
  context->uc_mcontext.arm_pc = context->uc_mcontext.arm_lr;
  caller = link;
  return true;
}

}  // namespace rt::posix
