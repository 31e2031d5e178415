/*
 * Folds a platform error number by range: 18 stays 18, 19 becomes 150, 31 becomes 162, 33 stays
 * 33.
 */
#include "runtime/io_result.h"

namespace rt {

uint16_t IoResultOfPlatformError(uint32_t platform_error) {
  if (platform_error < 19) return static_cast<uint16_t>(platform_error);
  if (platform_error <= 31) return static_cast<uint16_t>(platform_error + 131);
  if (platform_error == 32 || platform_error == 145 || platform_error == 183) return 5;
  return static_cast<uint16_t>(platform_error);
}

}  // namespace rt
