// The POSIX faces of the run-time's tables: errors by errno, faults by signal.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "runtime/posix/errno_result.h"
#include "runtime/posix/fault_table.h"

namespace rt {
namespace {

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

TEST(Faults, SignalsMapToRunTimeErrors) {
  struct Case {
    int signal_number, code;
    bool near_stack;
    uint16_t error;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, false, 216}, {SIGSEGV, SEGV_MAPERR, true, 202}, {SIGBUS, 0, false, 216},
      {SIGILL, ILL_ILLOPC, false, 216},   {SIGFPE, FPE_INTDIV, false, 200},  {SIGFPE, FPE_INTOVF, false, 215},
      {SIGFPE, FPE_FLTDIV, false, 200},   {SIGFPE, FPE_FLTOVF, false, 205},  {SIGFPE, FPE_FLTUND, false, 206},
      {SIGFPE, FPE_FLTINV, false, 207},   {SIGFPE, FPE_FLTRES, false, 207},
  };
  for (auto c : cases)
    EXPECT_EQ(RunErrorOfFault(c.signal_number, c.code, c.near_stack), c.error) << c.signal_number << "/" << c.code;
}

}  // namespace
}  // namespace rt
