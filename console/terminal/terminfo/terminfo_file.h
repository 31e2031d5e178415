// Finding and reading a terminal's compiled description (its terminfo
// entry) by the name TERM gives: under $TERMINFO, ~/.terminfo, each folder
// of $TERMINFO_DIRS (an empty one standing for the system's), then
// /etc/terminfo, /lib/terminfo and /usr/share/terminfo, in the letter
// ("x/xterm") or the hex ("78/xterm") layout.
//
// What is read comes from outside, so it is bounded: only a regular file
// is read, opened without waiting (a FIFO would block) and without becoming
// the controlling terminal; at most MaxEntryBytes (a larger file is no
// terminfo entry). Whatever fails (a directory, a FIFO, a device, a link to
// one, an unreadable or oversized file) counts as no entry there, and the
// search goes on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace con {

constexpr size_t MaxEntryBytes = 32 * 1024;

// The compiled entry's bytes; empty when `name` names none that can be read.
std::string ReadTerminfoEntry(std::string_view name);

}  // namespace con
