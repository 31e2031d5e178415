// The run-time's operating-system calls on POSIX.
#include "runtime/platform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "runtime/faults.h"
#include "runtime/posix/errno_result.h"
#include "runtime/posix/signals.h"
#include "runtime/short_string.h"

namespace rt::platform {

namespace {

// A missing file is 2 "File not found"; a missing folder on its way is 3;
// something there that cannot be opened as a file (a socket) is refused
// like every other file that is not a regular one.
uint16_t OpenFailure(int errno_value, const char* path) {
  struct stat found;
  if (errno_value != ENOENT && stat(path, &found) == 0 && !S_ISREG(found.st_mode)) return IoResultOfErrno(EACCES);
  if (errno_value != ENOENT) return IoResultOfErrno(errno_value);
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr || slash == path) return IoResultOfErrno(ENOENT);
  char folder[ShortString::MaxLength + 1];
  size_t length = static_cast<size_t>(slash - path);
  if (length >= sizeof folder) return IoResultOfErrno(ENOENT);  // longer than any file name here
  std::memcpy(folder, path, length);
  folder[length] = '\0';
  struct stat info;
  if (stat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) return IoResultOfErrno(ENOTDIR);
  return IoResultOfErrno(ENOENT);
}

}  // namespace

// Only a regular file can be a picture: a FIFO would block the open, and a
// device such as /dev/zero would be one endless line. The open itself
// never waits; the file is checked before anything is read.
uint16_t OpenForReading(const char* path, FileHandle& handle) {
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return OpenFailure(errno, path);
  struct stat info;
  int failure = 0;
  if (fstat(fd, &info) != 0)
    failure = errno;
  else if (!S_ISREG(info.st_mode))
    failure = EACCES;
  // Read as a reader among readers: any number of players read the same
  // pictures at once, but a file a writer holds locked is not ours to read.
  else if (flock(fd, LOCK_SH | LOCK_NB) != 0)
    failure = errno;
  else if (fcntl(fd, F_SETFL, 0) != 0)
    failure = errno;
  if (failure != 0) {
    close(fd);
    return IoResultOfErrno(failure);
  }
  handle = fd;
  return 0;
}

uint16_t ReadBytes(FileHandle handle, char* buffer, size_t size, size_t& count) {
  count = 0;
  for (;;) {
    ssize_t n = read(static_cast<int>(handle), buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) return 0;
    if (n < 0) return IoResultOfErrno(errno);
    count = static_cast<size_t>(n);
    return 0;
  }
}

uint16_t CloseFile(FileHandle handle) { return close(static_cast<int>(handle)) == 0 ? 0 : IoResultOfErrno(errno); }

bool StdOutIsCharacterDevice() { return isatty(STDOUT_FILENO) == 1; }

uint16_t WriteStdOut(const char* bytes, size_t count, size_t& written) {
  written = 0;
  while (written < count) {
    ssize_t n = write(STDOUT_FILENO, bytes + written, count - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return IoResultOfErrno(errno);
    if (n == 0) break;
    written += static_cast<size_t>(n);
  }
  return 0;
}

uint32_t GetTickCount() {
  timespec since_boot;
  clock_gettime(CLOCK_BOOTTIME, &since_boot);
  return static_cast<uint32_t>(static_cast<uint64_t>(since_boot.tv_sec) * 1000 +
                               static_cast<uint64_t>(since_boot.tv_nsec) / 1000000);
}

void Sleep(uint32_t milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

void StartCore() {
  InstallFaultHandler();
  posix::IgnoreSignal(SIGPIPE);
}

void ExitProcess(int status) { _exit(status); }

}  // namespace rt::platform
