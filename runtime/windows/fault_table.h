// The fault table in Windows terms: an exception code.
#pragma once

#include <cstdint>

namespace rt {

uint16_t RunErrorOfException(uint32_t exception_code);

}  // namespace rt
