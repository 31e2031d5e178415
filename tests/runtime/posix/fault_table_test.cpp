// The POSIX faces of the run-time's tables: errors by errno, faults by signal.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "runtime/posix/errno_result.h"
#include "runtime/posix/fault_table.h"

namespace rt {
namespace {

// Several errno values fold into one result: EACCES, EPERM, EISDIR and EWOULDBLOCK all give 5, so
// a caller that sees 5 cannot tell which of them occurred.
TEST(IoResult, PosixErrorsTakeThePlatformsNames) {
  struct Case {
    int error;
    uint16_t result;
  } cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4},   {EACCES, 5},
      {EPERM, 5},  {EISDIR, 5},  {EWOULDBLOCK, 5},  {EBADF, 6},  {ENOSPC, 112}, {EIO, 161},
  };
  for (auto c : cases) EXPECT_EQ(IoResultOfErrno(c.error), c.result) << strerror(c.error);
}

// The signal and its code do not always decide the error. SIGSEGV with SEGV_MAPERR gives 216 as a
// plain access but 202 when the kind is StackExhausted, so the kind has to be passed in as well.
// For SIGFPE the code picks the row: integer and floating-point division by zero share 200, while
// FPE_FLTINV and FPE_FLTRES share 207.
TEST(Faults, SignalsMapToRunTimeErrors) {
  using enum SegmentationKind;
  struct Case {
    int signal_number, code;
    SegmentationKind kind;
    uint16_t error;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, Access, 216},
      {SIGSEGV, SEGV_MAPERR, StackExhausted, 202},
      {SIGSEGV, SI_KERNEL, PrivilegedInstruction, 218},
      {SIGBUS, 0, Access, 216},
      {SIGILL, ILL_ILLOPC, Access, 216},
      {SIGILL, ILL_PRVOPC, Access, 218},  // POWER and IBM Z say which
      {SIGFPE, FPE_INTDIV, Access, 200},
      {SIGFPE, FPE_INTOVF, Access, 215},
      {SIGFPE, FPE_FLTDIV, Access, 200},
      {SIGFPE, FPE_FLTOVF, Access, 205},
      {SIGFPE, FPE_FLTUND, Access, 206},
      {SIGFPE, FPE_FLTINV, Access, 207},
      {SIGFPE, FPE_FLTRES, Access, 207},
      {SIGTRAP, TRAP_BRKPT, Access, 255},  // any other exception
  };
  for (auto c : cases)
    EXPECT_EQ(RunErrorOfFault(c.signal_number, c.code, c.kind), c.error) << c.signal_number << "/" << c.code;
}

}  // namespace
}  // namespace rt
