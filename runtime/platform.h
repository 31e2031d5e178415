// What the run-time needs from the operating system. Each platform has its
// own implementation (runtime/posix/, runtime/windows/), chosen by the build;
// everything else in the run-time is shared.
//
// File and output calls answer with an I/O result: 0 for success, else the
// platform's error number already folded by IoResultOfPlatformError.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rt::platform {

// A file opened by name; the value means something only to the platform.
using FileHandle = intptr_t;

// Opens `path` for reading only, shared with other readers: not while
// another program holds it for writing (on POSIX, locked exclusively).
// `path` is a file name of at most 255 characters (a ShortString's). A
// missing file is 2, a missing folder on its way 3; on POSIX anything but
// a regular file (a FIFO, a device) is refused as 5, "Access denied".
uint16_t OpenForReading(const char* path, FileHandle& handle);
// Up to `size` bytes; `count` is 0 at the end of the file. A pipe whose
// writer went away reads as the end.
uint16_t ReadBytes(FileHandle handle, char* buffer, size_t size, size_t& count);
uint16_t CloseFile(FileHandle handle);

// The process's standard output handle: plain writes of bytes.
bool StdOutIsCharacterDevice();
uint16_t WriteStdOut(const char* bytes, size_t count, size_t& written);

// Milliseconds since the system started, 32 bits, wrapping.
uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);

// What the process needs before the first unit starts: the handler for
// processor faults nothing else handles, and whatever else the platform
// wants set (a closed pipe must be a failed write, not a silent death).
void StartCore();

// Ends the process at once with `status`; nothing else runs.
[[noreturn]] void ExitProcess(int status);

}  // namespace rt::platform
