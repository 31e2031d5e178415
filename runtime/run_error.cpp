#include "runtime/run_error.h"

#include "runtime/program.h"
#include "runtime/stack_walk.h"

namespace rt {

ErrorProcType ErrorProc = nullptr;
uint16_t ErrorCode = 0;
void* ErrorAddr = nullptr;

void RunError(uint16_t number, void* address) {
  address = CodeAddressOf(address);
  // An error on the way to a report (the last frame ran out of memory)
  // abandons that way for the safe one, and the first report goes on.
  AbandonBeforeReport();
  if (number == 203 || number == 1) ReleaseMemoryReserve();
  if (ErrorProc != nullptr) ErrorProc(number, address);
  ErrorCode = number;
  ErrorAddr = address;
  // The exit status is the number's low byte, but never 0: an error whose
  // low byte is 0 (256, 512, ...) must not end as a success.
  auto status = static_cast<uint8_t>(number);
  Halt(status != 0 ? status : 255);
}

}  // namespace rt
