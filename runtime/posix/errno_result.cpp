#include "runtime/posix/errno_result.h"

#include <cerrno>

#include "runtime/io_result.h"

namespace rt {

namespace {

uint32_t PlatformErrorOfErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT: return 2;  // file not found
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;  // path not found
    case EMFILE:
    case ENFILE: return 4;  // too many open files
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return 5;       // access denied
    case EWOULDBLOCK: return 32;  // sharing violation: held by another program
    case EBADF: return 6;         // invalid handle
    case ENOSPC: return 112;      // disk full
    case EIO: return 30;          // read fault
    default: return 31;           // general failure
  }
}

}  // namespace

uint16_t IoResultOfErrno(int errno_value) { return IoResultOfPlatformError(PlatformErrorOfErrno(errno_value)); }

}  // namespace rt
