// The device the console layer is bound to; set by CrtStartUp. Shared by
// the layer's screen and keyboard halves, nothing else.
#pragma once

#include "console/console_device.h"

namespace con {

extern ConsoleDevice* CrtDevice;

}  // namespace con
