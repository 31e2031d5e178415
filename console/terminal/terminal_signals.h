// The signals that concern the terminal: an ending signal gives the
// terminal back before the process dies of it, Ctrl+Z gives it back
// before the stop and takes it again after, and a resize is noted for the
// next frame.
#pragma once

namespace con {

void InstallTerminalSignals();

// Whether the terminal changed size, or the program was continued after a
// stop, since the last call: the screen must be repainted.
bool TakeResize();
bool TakeResume();

}  // namespace con
