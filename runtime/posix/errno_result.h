// POSIX errors in the console platform's numbers.
//
// The I/O results are written in the numbers of the platform the game was
// made for, so a POSIX error is first named by that platform's number
// (ENOENT is 2 "file not found", EACCES is 5 "access denied", ...), then
// folded by the shared rule.
#pragma once

#include <cstdint>

namespace rt {

// ENOENT is reported as "file not found" (2): the opener tells a missing
// folder (3) apart itself.
uint16_t IoResultOfErrno(int errno_value);

}  // namespace rt
