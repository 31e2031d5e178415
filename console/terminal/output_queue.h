// How long the bytes a terminal device still holds take to go out, where
// the device can tell: a real serial line (ttyS, ttyUSB, ttyAMA) counts
// what waits in its queue (TIOCOUTQ) and knows its speed (ten bits a
// byte: a start bit, eight, a stop bit). A pseudo-terminal always says 0,
// however much waits behind it: there the terminal's answers tell.
#pragma once

#include <cstdint>

namespace con {

// Whether `fd` is a device that may count its queue: not a
// pseudo-terminal (asked once, at start-up, so that a terminal on this
// machine or over a network costs no call a frame).
bool CountsItsQueue(int fd);
// 0 where nothing waits or the device cannot tell.
int64_t QueuedOutputMs(int fd);

}  // namespace con
