/*
 * Turns a run-time error number into an exception object, records where it was raised, prints a
 * report and halts with 217. StartExceptions installs the entry points: RunErrorToExcept picks or
 * fills the object, RaiseAt completes the record, and CatchUnhandledException prints it. The
 * objects and the record are static and shared, and a set raised.Object marks that a raise is
 * already under way.
 */
#include "runtime/exceptions.h"

#include <cstring>

#include "runtime/guards.h"
#include "runtime/report.h"
#include "runtime/run_error.h"
#include "runtime/stack_walk.h"
#include "runtime/text_out.h"

namespace rt {

TException* OutOfMemory = nullptr;

namespace {

// Searched from the top, so the first row with the number wins. A number without a row, such as
// 202, falls through to FormatUnknown.
constexpr RunErrorClass Translation[] = {
    {1, "EOutOfMemory", "Out of memory"},
    {203, "EOutOfMemory", "Out of memory"},
    {2, "EInOutError", "File not found"},
    {3, "EInOutError", "Invalid filename"},
    {4, "EInOutError", "Too many open files"},
    {5, "EInOutError", "Access denied"},
    {6, "EInOutError", "Invalid file handle"},
    {100, "EInOutError", "Read past end of file"},
    {101, "EInOutError", "Disk Full"},
    {102, "EInOutError", "File not assigned"},
    {103, "EInOutError", "File not open"},
    {105, "EInOutError", "File not open for output"},
    {106, "EInOutError", "Invalid input"},
    {200, "EDivByZero", "Division by zero"},
    {201, "ERangeError", "Range check error"},
    {205, "EOverflow", "Floating point overflow"},
    {206, "EOverflow", "Floating point underflow"},
    {207, "EInvalidOp", "Invalid floating point operation"},
    {215, "EIntOverflow", "Arithmetic overflow"},
    {216, "EAccessViolation", "Access violation"},
    {217, "EControlC", "Control-C hit"},
    {218, "EPrivilege", "Privileged instruction"},
};

TException raised_object;
RaisedException raised;
TException out_of_memory_object;  // OutOfMemory's storage, no heap needed

using ExceptProcType = void (*)(const RaisedException&);
ExceptProcType ExceptProc = nullptr;

// "%3.3d": at least three digits, zero-padded.
void FormatUnknown(uint16_t number, char (&message)[48]) {
  static constexpr char Prefix[] = "Unknown Run-Time error : ";
  std::memcpy(message, Prefix, sizeof Prefix);
  // Holds the five digits of 65535, the largest number. They are collected lowest first and copied
  // out backwards, so 7 gives 7, 0, 0 here and "007" in the message.
  char digits[6];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0 || n < 3);
  // sizeof counts the terminator, so the first digit overwrites it.
  size_t at = sizeof Prefix - 1;
  while (n > 0) message[at++] = digits[--n];
  message[at] = '\0';
}

[[noreturn]] void RaiseAt(TException* object, void* address) {
  // A failure while the first one is reported ends the run without a second report.
  if (raised.Object != nullptr) Halt(217);
  // Set before the walk, so that an error raised during the walk or the report meets the check
  // above and halts.
  raised.Object = object;
  raised.Address = address;
  raised.FrameCount = WalkCallers(address, raised.Frames, RaiseMaxFrameCount, WalkEnd::AtMainProgram);
  // Nothing handles exceptions, so the unhandled path runs at once.
  if (ExceptProc != nullptr) ExceptProc(raised);
  Halt(217);
}

// ErrorProc is set last: by the time errors are routed here, the out-of-memory object and
// ExceptProc are ready. ShutdownExceptions undoes this in reverse.
void StartExceptions() {
  out_of_memory_object = TException{"EOutOfMemory", "Out of memory", 0};
  OutOfMemory = &out_of_memory_object;
  ExceptProc = CatchUnhandledException;
  ErrorProc = RunErrorToExcept;
}

void ShutdownExceptions() {
  ErrorProc = nullptr;
  ExceptProc = nullptr;
  OutOfMemory = nullptr;
}

}  // namespace

const Unit ExceptionUnit = {"Exceptions", StartExceptions, ShutdownExceptions, true};

std::span<const RunErrorClass> TranslationTable() { return Translation; }

// For an unknown number the returned Message points into the caller's buffer, so the row must not
// outlive it.
RunErrorClass ClassOfRunError(uint16_t number, char (&message)[48]) {
  for (const RunErrorClass& row : Translation) {
    if (row.Number != number) continue;
    // Leaves the last byte untouched; the table's texts are shorter, so the zero padding ends
    // them.
    std::strncpy(message, row.Message, sizeof message - 1);
    return row;
  }
  FormatUnknown(number, message);
  return {number, "Exception", message};
}

void RunErrorToExcept(uint16_t number, void* address) {
  TException* object;
  // Outside the unit's running time OutOfMemory is null, and the table then supplies the same
  // class and message.
  if ((number == 1 || number == 203) && OutOfMemory != nullptr) {
    object = OutOfMemory;
  } else {
    raised_object = TException{};
    RunErrorClass row = ClassOfRunError(number, raised_object.Message);
    raised_object.ClassName = row.ClassName;
    // Compares the text because ClassName is a plain pointer.
    if (std::strcmp(row.ClassName, "EInOutError") == 0) {
      raised_object.ErrorCode = number;
      InOutRes = 0;
    }
    object = &raised_object;
  }
  RaiseAt(object, address);
}

void CatchUnhandledException(const RaisedException& exception) {
  BeforeReport();
  // A result left pending by an earlier file operation would silence every
  // line of the report; it is reported by its own exception or not at all.
  InOutRes = 0;
  // Each line is one statement; a failed line drops the rest of the report.
  Put(StdOut, "An unhandled exception occurred at ");
  PutAddress(StdOut, exception.Address);
  Put(StdOut, " :");
  if (EndReportLine()) {
    Put(StdOut, exception.Object->ClassName);
    Put(StdOut, " : ");
    Put(StdOut, exception.Object->Message);
    // The raise address gets its own line ahead of its callers.
    if (EndReportLine() && WriteAddressLines(&exception.Address, 1) &&
        WriteAddressLines(exception.Frames, exception.FrameCount))
      EndReportLine();
  }
  Halt(217);
}

}  // namespace rt
