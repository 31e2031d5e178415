// Which x86 instructions only the kernel may run, for both x86 machine
// files: the kernel reports running one as a general-protection fault
// (SIGSEGV, SI_KERNEL), which the fault handler tells apart from an access
// violation by looking at the instruction.
#pragma once

#include <cstdint>

namespace rt::posix {

// `long_mode`: x86-64, where 0x40-0x4F are REX prefixes (on i386 they are
// instructions of their own).
inline bool IsPrivilegedX86Instruction(const uint8_t* code, bool long_mode) {
  int at = 0;
  // Legacy prefixes, then (x86-64) a REX prefix.
  while (at < 4 && (code[at] == 0x66 || code[at] == 0x67 || code[at] == 0xF2 || code[at] == 0xF3 || code[at] == 0x2E ||
                    code[at] == 0x3E || code[at] == 0x26 || code[at] == 0x64 || code[at] == 0x65 || code[at] == 0x36))
    ++at;
  if (long_mode && (code[at] & 0xF0) == 0x40) ++at;
  uint8_t op = code[at];
  if (op == 0xF4 || op == 0xFA || op == 0xFB) return true;  // hlt, cli, sti
  if ((op >= 0xE4 && op <= 0xE7) || (op >= 0xEC && op <= 0xEF) || (op >= 0x6C && op <= 0x6F))
    return true;  // in, out, ins, outs
  if (op != 0x0F) return false;
  uint8_t op2 = code[at + 1];
  uint8_t reg = (code[at + 2] >> 3) & 7;
  switch (op2) {
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x30:
    case 0x32:
    case 0x35: return true;  // clts, sysret, invd, wbinvd, wrmsr, rdmsr, sysexit
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x23: return true;                  // moves to and from control and debug registers
    case 0x00: return reg == 2 || reg == 3;  // lldt, ltr
    case 0x01: return code[at + 2] == 0xF8 || (code[at + 2] < 0xC0 && (reg == 2 || reg == 3 || reg == 6 || reg == 7));
    default: return false;  // lgdt, lidt, lmsw, invlpg above; swapgs 0F 01 F8
  }
}

}  // namespace rt::posix
