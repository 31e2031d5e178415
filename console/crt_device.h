// The device the console layer is bound to; set by CrtStartUp. Shared by
// the layer's screen and keyboard halves, nothing else.
#pragma once

#include "console/console_device.h"

namespace con {

extern ConsoleDevice* CrtDevice;

// The keyboard half's state as at start-up: no key waiting, no Alt+keypad
// number being composed.
void ResetKeyboard();

}  // namespace con
