#include "runtime/faults.h"

#include <windows.h>

#include "runtime/run_error.h"
#include "runtime/windows/fault_context.h"
#include "runtime/windows/fault_table.h"

namespace rt {

volatile sig_atomic_t InFaultHandler = 0;
CONTEXT FaultContext;
bool HaveFaultContext = false;
ULONG_PTR ProgramStackLow = 0, ProgramStackHigh = 0;

namespace {

// Stack the handler may still use after the stack has overflowed: enough
// to switch to the report fiber.
constexpr ULONG HandlerStackGuarantee = 16 * 1024;
// The report path runs on a fiber of its own, made at start-up, so a
// fault on an exhausted stack is reported like any other.
constexpr SIZE_T ReportStackSize = 256 * 1024;

void* report_fiber = nullptr;
DWORD fault_code = 0;

void WINAPI ReportFault(void*) { RunError(RunErrorOfException(fault_code), reinterpret_cast<void*>(FaultContext.Rip)); }

// The process's handler of last resort: nothing else took the exception.
[[noreturn]] void Report(EXCEPTION_POINTERS* exception) {
  // A fault while ending the program cannot be reported a second time.
  if (InFaultHandler) TerminateProcess(GetCurrentProcess(), 217);
  InFaultHandler = 1;
  FaultContext = *exception->ContextRecord;
  HaveFaultContext = true;
  fault_code = exception->ExceptionRecord->ExceptionCode;
  if (report_fiber != nullptr) SwitchToFiber(report_fiber);
  ReportFault(nullptr);
  TerminateProcess(GetCurrentProcess(), 217);
  __builtin_unreachable();
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) { Report(exception); }

// An exhausted stack leaves too little room to look for other handlers:
// it is reported from the first place the platform offers.
LONG WINAPI OnStackOverflow(EXCEPTION_POINTERS* exception) {
  if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW) return EXCEPTION_CONTINUE_SEARCH;
  Report(exception);
}

}  // namespace

uint16_t RunErrorOfException(uint32_t code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION: return 216;
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return 201;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return 200;
    case EXCEPTION_INT_OVERFLOW: return 215;
    case EXCEPTION_STACK_OVERFLOW: return 202;
    case EXCEPTION_FLT_OVERFLOW: return 205;
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_DENORMAL_OPERAND: return 206;
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_STACK_CHECK: return 207;
    case EXCEPTION_PRIV_INSTRUCTION: return 218;
    case STATUS_CONTROL_C_EXIT: return 217;
  }
  // The two top bits of an exception code are its severity; 3 is error.
  if ((code >> 30) == 3) return 217;
  return 255;
}

void InstallFaultHandler() {
  GetCurrentThreadStackLimits(&ProgramStackLow, &ProgramStackHigh);
  ULONG guarantee = HandlerStackGuarantee;
  SetThreadStackGuarantee(&guarantee);
  if (ConvertThreadToFiber(nullptr) != nullptr) report_fiber = CreateFiber(ReportStackSize, ReportFault, nullptr);
  AddVectoredExceptionHandler(1, OnStackOverflow);
  SetUnhandledExceptionFilter(OnUnhandledException);
}

}  // namespace rt
