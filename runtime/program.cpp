#include "runtime/program.h"

#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <new>

#include "runtime/faults.h"
#include "runtime/guards.h"
#include "runtime/platform.h"
#include "runtime/report.h"
#include "runtime/run_error.h"
#include "runtime/stack_walk.h"
#include "runtime/text_out.h"

namespace rt {

void* StartupFrame = nullptr;

namespace {

constexpr int MaxUnits = 16;

struct StartedUnit {
  void (*Shutdown)();
  bool SignalSafe;
};

StartedUnit started_units[MaxUnits];
int started_count = 0;
int exit_status = 0;
void (*before_report)() = nullptr;
void (*before_report_failed)() = nullptr;
// Where a fault inside the before-report hook comes back to.
std::jmp_buf out_of_before_report;
volatile sig_atomic_t in_before_report = 0;

// Allocation outside the dynamic arrays ends the same way as theirs.
void OutOfHeap() { RunError(203, __builtin_return_address(0)); }

void* memory_reserve = nullptr;

// What a report needs comes first: standard output, then the fault
// handler and its stack (a start without room for them is reported).
void StartCoreRunTime() {
  OpenStdOut();
  platform::StartCore();
  memory_reserve = std::malloc(MemoryReserveBytes);
  std::set_new_handler(OutOfHeap);
  InOutRes = 0;
}

[[noreturn]] void ExitSequence() {
  while (started_count > 0) {
    StartedUnit unit = started_units[--started_count];
    if (unit.Shutdown == nullptr) continue;
    if (InFaultHandler && !unit.SignalSafe) continue;
    unit.Shutdown();
  }
  if (ErrorAddr != nullptr) {
    BeforeReport();
    void* address = ErrorAddr;
    ErrorAddr = nullptr;
    InOutRes = 0;  // a pending file result must not silence the report
    WriteFallbackReport(ErrorCode, address);
  }
  InOutRes = 0;
  FlushStream(StdOut);
  platform::ExitProcess(exit_status);
}

}  // namespace

void SetBeforeReport(void (*hook)(), void (*if_it_faults)()) {
  before_report = hook;
  before_report_failed = if_it_faults;
}

void BeforeReport() {
  void (*hook)() = before_report;
  before_report = nullptr;
  if (hook == nullptr) return;
  if (setjmp(out_of_before_report) == 0) {
    in_before_report = 1;
    hook();
  }
  in_before_report = 0;
}

void AbandonBeforeReport() {
  if (!in_before_report) return;
  in_before_report = 0;
  if (before_report_failed != nullptr) before_report_failed();
  std::longjmp(out_of_before_report, 1);
}

void ReleaseMemoryReserve() {
  std::free(memory_reserve);
  memory_reserve = nullptr;
}

void Halt(uint8_t code) {
  exit_status = code;
  ExitSequence();
}

void RunProgram(std::initializer_list<Unit> units, void (*main_program)()) {
  StartupFrame = __builtin_frame_address(0);
  StartCoreRunTime();
  for (const Unit& unit : units) {
    unit.Start();
    if (started_count < MaxUnits) started_units[started_count++] = {unit.Shutdown, unit.ShutdownIsSignalSafe};
  }
  main_program();
  ExitSequence();
}

}  // namespace rt
