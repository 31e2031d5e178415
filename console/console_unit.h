// The console layer as a unit of the program, one per platform: on start
// it binds the layer to the console of standard input and output. On the
// terminal stand-in it also takes the terminal, and before a report and at
// exit puts the last frame on the screen and gives the terminal back.
#pragma once

#include "runtime/program.h"

namespace con {

extern const rt::Unit ConsoleUnit;

}  // namespace con
