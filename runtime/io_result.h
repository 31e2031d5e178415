// How an operating-system error becomes an I/O result.
//
// The I/O results are Windows error numbers, folded: below 19 unchanged,
// 19..31 plus 131, 32 (sharing violation), 145 and 183 become 5, anything
// else unchanged. So 2 is "File not found" and 5 "Access denied" on every
// platform.
#pragma once

#include <cstdint>

namespace rt {

uint16_t IoResultOfPlatformError(uint32_t platform_error);

}  // namespace rt
