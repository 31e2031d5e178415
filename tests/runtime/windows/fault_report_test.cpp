// Fatal reports on Windows: the probe on the run-time alone, ended by a
// guard or a processor fault, with its standard output in a file.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/report_pattern.h"
#include "tests/support/temp_files.h"

namespace {

struct ProbeRun {
  DWORD Status;
  std::string Output;
};

// Runs the probe in one mode and returns its exit code with all it wrote. Standard output and
// standard error share one handle, so the report is caught whichever of the two it goes to.
ProbeRun RunProbe(const std::string& mode) {
  TempFolder folder;
  std::string path = folder.Path() + "\\report.txt";
  // The TRUE here makes the handle inheritable, and CreateProcessA must also be told to inherit
  // handles. Without both, the probe could not write to the file.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, &inherit, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = out;
  std::string command = "\"" FATAL_PROBE "\" " + mode;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(FATAL_PROBE, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return {0xFFFFFFFF, "cannot start the probe"};
  // The file was opened with no sharing, so this copy of the handle must be closed, and the probe
  // must have ended, before ReadWholeFile can open it.
  CloseHandle(out);
  WaitForSingleObject(process.hProcess, 30000);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return {status, ReadWholeFile(path)};
}

TEST(WindowsFatalReport, GuardsAndFaults) {
  struct Case {
    const char* mode;
    const char* class_and_message;
    int callers;
  } cases[] = {
      {"missing2", "EInOutError : File not found", 2}, {"folder", "EInOutError : Invalid filename", 1},
      {"directory", "EInOutError : Access denied", 1}, {"main", "ERangeError : Range check error", 0},
      {"deep", "EInOutError : File not found", 16},    {"fault", "EAccessViolation : Access violation", 1},
      {"divide", "EDivByZero : Division by zero", 1},  {"stack", "Exception : Unknown Run-Time error : 202", 16},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ProbeRun run = RunProbe(c.mode);
    // The exit code is the same for every mode, so only the report's text tells the errors apart.
    EXPECT_EQ(run.Status, 217u);
    EXPECT_TRUE(std::regex_match(run.Output, ReportOf(c.class_and_message, c.callers))) << run.Output;
  }
}

TEST(WindowsFatalReport, TheFallbackReportEndsWithTheErrorNumber) {
  ProbeRun run = RunProbe("fallback");
  EXPECT_EQ(run.Status, 2u);
  // The back-reference makes the first address line repeat the address in the heading. Exactly two
  // more addresses and an empty line must follow, since regex_match has to cover the whole output.
  std::regex report("Runtime error 2 at \\$([0-9A-F]{8})\r\n  \\$\\1\r\n(  \\$[0-9A-F]{8}\r\n){2}\r\n");
  EXPECT_TRUE(std::regex_match(run.Output, report)) << run.Output;
}

}  // namespace
