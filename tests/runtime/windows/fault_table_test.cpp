// The Windows fault table: processor faults by exception code.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/windows/fault_table.h"

namespace rt {
namespace {

// Several codes share one error number: integer and floating-point division by zero both give 200.
// Overflow keeps them apart, with 215 for integers and 205 for floating point.
TEST(Faults, ExceptionCodesMapToRunTimeErrors) {
  struct Case {
    DWORD code;
    uint16_t error;
  } cases[] = {
      {EXCEPTION_ACCESS_VIOLATION, 216},
      {EXCEPTION_ILLEGAL_INSTRUCTION, 216},
      {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, 201},
      {EXCEPTION_INT_DIVIDE_BY_ZERO, 200},
      {EXCEPTION_FLT_DIVIDE_BY_ZERO, 200},
      {EXCEPTION_INT_OVERFLOW, 215},
      {EXCEPTION_STACK_OVERFLOW, 202},
      {EXCEPTION_FLT_OVERFLOW, 205},
      {EXCEPTION_FLT_UNDERFLOW, 206},
      {EXCEPTION_FLT_DENORMAL_OPERAND, 206},
      {EXCEPTION_FLT_INEXACT_RESULT, 207},
      {EXCEPTION_FLT_INVALID_OPERATION, 207},
      {EXCEPTION_FLT_STACK_CHECK, 207},
      {EXCEPTION_PRIV_INSTRUCTION, 218},
      {STATUS_CONTROL_C_EXIT, 217},
      {EXCEPTION_IN_PAGE_ERROR, 217},  // another error
      {EXCEPTION_BREAKPOINT, 255},
      {DBG_PRINTEXCEPTION_C, 255},  // not errors
  };
  // A mismatch does not stop the loop, so one run shows every wrong row. The code is printed in
  // hexadecimal, as the Windows headers write it: an access violation reads c0000005.
  for (auto c : cases) EXPECT_EQ(RunErrorOfException(c.code), c.error) << std::hex << c.code;
}

}  // namespace
}  // namespace rt
