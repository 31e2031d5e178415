// Division by zero on 32-bit ARM. Debian's armhf processors need not have a
// divide instruction, so the compiler calls its library's division helpers
// (__aeabi_idiv and kin). Given a zero divisor they jump on to
// __aeabi_idiv0 or __aeabi_ldiv0, which the platform's ABI lets a program
// replace; the library's own raise SIGFPE from inside the C library, which
// would be reported as an unknown error at an address in raise(). Here
// they raise the run-time's division by zero instead, at the statement that
// divided: the helpers jump rather than call, so the return address still
// points into the routine that divided.
#include "runtime/run_error.h"

extern "C" {

[[noreturn]] void __aeabi_idiv0() { rt::RunError(200, __builtin_return_address(0)); }
[[noreturn]] void __aeabi_ldiv0() { rt::RunError(200, __builtin_return_address(0)); }
}
