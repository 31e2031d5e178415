// The code pages the console layer meets: the console's own output code
// page as a fresh console has it, and the system's single-byte ANSI set,
// which every write switches to. Cell bytes are shown as the ANSI set maps
// them.
#pragma once

#include <cstdint>

namespace con {

constexpr uint32_t OemUnitedStates = 437;
constexpr uint32_t Windows1252 = 1252;

}  // namespace con
