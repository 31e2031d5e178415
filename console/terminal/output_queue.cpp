/*
 * Estimates the milliseconds of output a serial device still holds from its queue's byte count and
 * the line's speed. CountsItsQueue tells pseudo-terminals by device name, so a caller can leave
 * them out beforehand. QueuedOutputMs answers a failed query with 0, the same as an empty queue.
 */
#include "console/terminal/output_queue.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace con {

namespace {

// The line's speed in bits a second; 0 where it has none (a hang-up).
int64_t BitsPerSecond(speed_t speed) {
  // The B constants are codes, not portably the speeds themselves, so they are looked up.
  static constexpr struct {
    speed_t Code;
    int64_t Bits;
  } Speeds[] = {{B50, 50},           {B75, 75},           {B110, 110},        {B134, 134},       {B150, 150},
                {B200, 200},         {B300, 300},         {B600, 600},        {B1200, 1200},     {B1800, 1800},
                {B2400, 2400},       {B4800, 4800},       {B9600, 9600},      {B19200, 19200},   {B38400, 38400},
                {B57600, 57600},     {B115200, 115200},   {B230400, 230400},  {B460800, 460800}, {B921600, 921600},
                {B1000000, 1000000}, {B2000000, 2000000}, {B4000000, 4000000}};
  for (auto known : Speeds)
    if (known.Code == speed) return known.Bits;
  return 0;
}

}  // namespace

bool CountsItsQueue(int fd) {
  char name[64];
  if (ttyname_r(fd, name, sizeof name) != 0) return true;  // a long name is no pseudo-terminal's
  return std::strncmp(name, "/dev/pts/", 9) != 0 && std::strncmp(name, "/dev/pty", 8) != 0 &&
         std::strncmp(name, "/dev/ttyp", 9) != 0;
}

int64_t QueuedOutputMs(int fd) {
  int queued = 0;
  if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return 0;
  termios modes;
  if (tcgetattr(fd, &modes) != 0) return 0;
  int64_t bits = BitsPerSecond(cfgetospeed(&modes));
  if (bits == 0) return 0;
  // Widened before multiplying, so a long queue cannot overflow an int. 960 bytes at 9600 bits a
  // second give 1000 ms; less than a millisecond rounds down to 0.
  return static_cast<int64_t>(queued) * 10 * 1000 / bits;
}

}  // namespace con
