// A fault in a 64-bit RISC-V C library routine. Debian's C library leaves
// its string routines (strlen and the like) without unwind tables, so the
// unwinder cannot step out of one. They are leaves: their caller is still
// in the return-address register (ra), and the walk goes on from there.
#include <ucontext.h>

#include <cstdint>

#include "runtime/posix/machine.h"

// The unwinder's own lookup of the table entry (FDE) that covers an
// address; the bases it fills are not needed here.
struct dwarf_eh_bases {
  void* tbase;
  void* dbase;
  void* func;
};
extern "C" const void* _Unwind_Find_FDE(void* pc, dwarf_eh_bases* bases);

namespace rt::posix {

namespace {

bool HasUnwindTable(uintptr_t address) {
  dwarf_eh_bases bases;
  return _Unwind_Find_FDE(reinterpret_cast<void*>(address), &bases) != nullptr;
}

}  // namespace

// Only when no table covers the fault and one covers its return address
// (the call before it, one byte back): elsewhere the unwinder steps out
// by the tables.
bool ResumeFaultInCaller(void* signal_context, uintptr_t& caller) {
  auto* context = static_cast<ucontext_t*>(signal_context);
  uintptr_t at = context->uc_mcontext.__gregs[REG_PC], link = context->uc_mcontext.__gregs[REG_RA];
  if (link == 0 || HasUnwindTable(at) || !HasUnwindTable(link - 1)) return false;
  context->uc_mcontext.__gregs[REG_PC] = link;
  caller = link;
  return true;
}

}  // namespace rt::posix
