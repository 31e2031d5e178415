// The run-time's operating-system calls on Windows: CreateFileA,
// GetFileType, ReadFile, WriteFile, GetTickCount, Sleep, ExitProcess, with
// their own error numbers folded by the I/O-result rule, which is written
// in these numbers.
#include "runtime/platform.h"

#include <windows.h>

#include "runtime/faults.h"
#include "runtime/io_result.h"

namespace rt::platform {

namespace {

uint16_t LastResult() { return IoResultOfPlatformError(GetLastError()); }

HANDLE AsHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

uint16_t OpenForReading(const char* path, FileHandle& handle) {
  // Share mode 0: while another program holds the file, the open fails.
  // Shared with other readers only: any number of players read the same
  // pictures at once, but a file another program has open for writing is
  // not ours to read (a sharing violation).
  HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastResult();
  handle = reinterpret_cast<FileHandle>(file);
  return 0;
}

uint16_t ReadBytes(FileHandle handle, char* buffer, size_t size, size_t& count) {
  DWORD read = 0;
  count = 0;
  if (!ReadFile(AsHandle(handle), buffer, static_cast<DWORD>(size), &read, nullptr)) {
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    return LastResult();
  }
  count = read;
  return 0;
}

uint16_t CloseFile(FileHandle handle) { return CloseHandle(AsHandle(handle)) ? 0 : LastResult(); }

bool StdOutIsCharacterDevice() { return GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR; }

uint16_t WriteStdOut(const char* bytes, size_t count, size_t& written) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  written = 0;
  while (written < count) {
    DWORD done = 0;
    if (!WriteFile(out, bytes + written, static_cast<DWORD>(count - written), &done, nullptr)) return LastResult();
    if (done == 0) break;
    written += done;
  }
  return 0;
}

uint32_t GetTickCount() { return ::GetTickCount(); }

void Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

void StartCore() { InstallFaultHandler(); }

void ExitProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

}  // namespace rt::platform
