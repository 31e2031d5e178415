// The Windows faces of the run-time's tables: faults by exception code,
// and a file another program holds.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/guards.h"
#include "runtime/text_file.h"
#include "runtime/windows/fault_table.h"
#include "tests/support/temp_files.h"

namespace rt {
namespace {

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
  for (auto c : cases) EXPECT_EQ(RunErrorOfException(c.code), c.error) << std::hex << c.code;
}

TEST(TextFile, AFileHeldByAnotherProgramIsAccessDenied) {
  TempFile held("x");
  HANDLE holder = CreateFileA(held.Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  TextFile file;
  Assign(file, ShortString(held.Path()));
  Reset(file);
  EXPECT_EQ(InOutRes, 5) << "a sharing violation (32) is access denied";
  InOutRes = 0;
  CloseHandle(holder);
}

}  // namespace
}  // namespace rt
