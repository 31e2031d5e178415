// POSIX errors as Windows error numbers.
//
// The I/O results are written in Windows error numbers on every platform,
// so a POSIX error is first named by its Windows number (ENOENT is 2 "file
// not found", EACCES is 5 "access denied", ...), then folded by the shared
// rule (io_result.h).
#pragma once

#include <cstdint>

namespace rt {

// ENOENT is reported as "file not found" (2): the opener tells a missing
// folder (3) apart itself.
uint16_t IoResultOfErrno(int errno_value);

}  // namespace rt
