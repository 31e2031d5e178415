// The Windows console's input queue as the console layer reads it: how
// many records wait, and the oldest one as a key-event record. Shared by
// the device and the benchmark's earlier devices, whose input was read the
// same way.
//
// Two things Wine's console does differently, both harmless on Windows:
// it reads the terminal only when a program looks into the queue, so
// counting first peeks at it (a zero wait on the handle is not enough for
// Wine 8.0); and it gives a typed Escape the character 0, which the layer
// would take for a special key, so an Escape key record without a
// character gets 27.
#pragma once

#include <cstdint>

#include "console/key_event.h"

namespace con {

// The records waiting in `input` (a console input HANDLE); two console calls.
uint32_t QueuedInputRecords(void* input);
// Removes the oldest record into `record`; false when none could be read.
// One console call.
bool ReadInputRecord(void* input, InputRecord& record);

}  // namespace con
