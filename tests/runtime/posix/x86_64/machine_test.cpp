// The x86-64 instructions the fault handler tells apart: a general-
// protection fault from one only the kernel may run is a privileged
// instruction, any other an access violation.
#include "runtime/posix/machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rt {
namespace {

TEST(Faults, PrivilegedInstructionsAreToldFromOtherProtectionFaults) {
  struct Case {
    const char* name;
    std::vector<uint8_t> code;
    bool privileged;
  } cases[] = {
      {"hlt", {0xF4}, true},
      {"in al, dx", {0xEC}, true},
      {"out 0x80, al", {0xE6, 0x80}, true},
      {"cli", {0xFA}, true},
      {"rdmsr", {0x0F, 0x32}, true},
      {"mov cr0, rax", {0x0F, 0x22, 0xC0}, true},
      {"lgdt [rax]", {0x0F, 0x01, 0x10}, true},
      {"rex.w in eax, dx", {0x48, 0xED}, true},
      {"mov rax, [rbx]", {0x48, 0x8B, 0x03}, false},
      {"syscall", {0x0F, 0x05}, false},
      {"rdtsc", {0x0F, 0x31}, false},
  };
  for (auto& c : cases) {
    c.code.resize(8, 0x90);
    EXPECT_EQ(IsPrivilegedInstruction(c.code.data()), c.privileged) << c.name;
  }
}

}  // namespace
}  // namespace rt
