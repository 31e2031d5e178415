// Whole fatal reports and exit statuses, from a small program on the
// run-time run as a child with its standard output in a file.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "probe_machine.h"
#include "tests/support/addr2line.h"
#include "tests/support/report_pattern.h"
#include "tests/support/temp_files.h"

namespace {

struct ProbeRun {
  int Status;  // the exit status, minus the signal, or TimedOut
  std::string Output;
};
constexpr int TimedOut = -1000;

enum class Output { File, Closed };

// Runs the probe in `mode`; one that has not ended within five seconds is
// killed and reported as TimedOut.
ProbeRun RunProbe(const std::string& mode, rlim_t address_space = 0, Output output = Output::File,
                  const std::string& picture = "") {
  char path[] = "/tmp/report_test_XXXXXX";
  int out = mkstemp(path);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out, STDOUT_FILENO);
    if (output == Output::Closed) close(STDOUT_FILENO);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    if (address_space != 0) {
      rlimit limit{address_space, address_space};
      setrlimit(RLIMIT_AS, &limit);
    }
    execl(FATAL_PROBE, FATAL_PROBE, mode.c_str(), picture.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  bool timed_out = true;
  for (int waited = 0; waited < 5000; waited += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      timed_out = false;
      break;
    }
    usleep(10 * 1000);
  }
  if (timed_out) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::string text = ReadWholeFile(path);
  close(out);
  unlink(path);
  if (timed_out) return ProbeRun{TimedOut, text};
  return ProbeRun{WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), text};
}

bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

// The report of a fault, whose callers are counted where the walk goes
// through signal frames, and only its form checked elsewhere.
std::regex FaultReportOf(const std::string& class_and_message, int callers) {
  return SignalFrameCallers ? ReportOf(class_and_message, callers) : ReportOfAtLeast(class_and_message, 0);
}

TEST(FatalReport, ReportsAndExitStatuses) {
  struct Case {
    const char* mode;
    const char* class_and_message;
    int callers;
    bool fault = false;
  } cases[] = {
      {"missing1", "EInOutError : File not found", 1},
      {"missing2", "EInOutError : File not found", 2},
      {"missing3", "EInOutError : File not found", 3},
      {"folder", "EInOutError : Invalid filename", 1},
      {"directory", "EInOutError : Access denied", 1},
      {"main", "ERangeError : Range check error", 0},
      {"index", "ERangeError : Range check error", 0},
      {"overflow", "EIntOverflow : Arithmetic overflow", 0},
      {"error7", "Exception : Unknown Run-Time error : 007", 0},
      {"deep", "EInOutError : File not found", 16},
      {"fault", "EAccessViolation : Access violation", 1, true},
      {"privileged", PrivilegedReport, 1, true},  // nullptr: not checked on this processor
      {"trap", TrapReport, 1, true},
      {"pending", "ERangeError : Range check error", 0},           // an unchecked failed open before it
      {"nested", "EAccessViolation : Access violation", 1, true},  // a second fault before the report
      {"broken", "EAccessViolation : Access violation", BrokenFrameCallers, true},  // its frame points off the stack
  };
  for (auto& c : cases) {
    if (c.class_and_message == nullptr) continue;
    SCOPED_TRACE(c.mode);
    ProbeRun run = RunProbe(c.mode);
    EXPECT_EQ(run.Status, 217);
    std::regex report =
        c.fault ? FaultReportOf(c.class_and_message, c.callers) : ReportOf(c.class_and_message, c.callers);
    EXPECT_TRUE(std::regex_match(run.Output, report)) << run.Output;
  }
}

TEST(FatalReport, StackOverflowIsCaughtOnItsOwnStack) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "AddressSanitizer owns stack overflows";
  ProbeRun run = RunProbe("stack");
  EXPECT_EQ(run.Status, 217);
  EXPECT_TRUE(std::regex_match(run.Output, FaultReportOf("Exception : Unknown Run-Time error : 202", 16)))
      << run.Output;
}

TEST(FatalReport, DivisionByZeroIsAFault) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "UndefinedBehaviorSanitizer stops a division by zero first";
  if (!DivisionByZeroFaults)
    GTEST_SKIP() << "this processor divides by zero without a fault (the checked division reports it)";
  ProbeRun run = RunProbe("divide");
  EXPECT_EQ(run.Status, 217);
  EXPECT_TRUE(std::regex_match(run.Output, FaultReportOf("EDivByZero : Division by zero", 1))) << run.Output;
}

// A FIFO would block the open and an endless device would be one endless
// line: only a regular file is a picture.
TEST(FatalReport, APictureThatIsNoRegularFileIsRefusedAtOnce) {
  TempFolder folder;
  std::string fifo = folder.Path() + "/fifo.txt", zero = folder.Path() + "/zero.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  for (const std::string& picture : {fifo, zero, std::string("/dev/null")}) {
    SCOPED_TRACE(picture);
    ProbeRun run = RunProbe("load", 0, Output::File, picture);
    EXPECT_EQ(run.Status, 217);
    EXPECT_TRUE(std::regex_match(run.Output, ReportOf("EInOutError : Access denied", 1))) << run.Output;
  }
}

TEST(FatalReport, HeapExhaustionRaisesOutOfMemory) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "AddressSanitizer cannot start under an address-space limit";
  ProbeRun run = RunProbe("heap", 256u << 20);
  EXPECT_EQ(run.Status, 217);
  EXPECT_TRUE(std::regex_match(run.Output, ReportOf("EOutOfMemory : Out of memory", 0))) << run.Output;
}

TEST(FatalReport, AReportThatCannotBeWrittenStillEndsWith217) {
  EXPECT_EQ(RunProbe("missing2", 0, Output::Closed).Status, 217);
}

TEST(FatalReport, OrderlyEndsWriteNothing) {
  for (const char* mode : {"ok", "halt"}) {
    ProbeRun run = RunProbe(mode);
    EXPECT_EQ(run.Status, 0) << mode;
    EXPECT_EQ(run.Output, "") << mode;
  }
}

TEST(FatalReport, BeforeTheExceptionLayerTheFallbackReport) {
  ProbeRun run = RunProbe("fallback");
  EXPECT_EQ(run.Status, 2);
  // The walk goes on past the main program into the start-up code.
  std::regex fallback("Runtime error 2 at \\$([0-9A-F]{8})\r\n  \\$\\1\r\n(  \\$[0-9A-F]{8}\r\n){2}\r\n");
  EXPECT_TRUE(std::regex_match(run.Output, fallback)) << run.Output;

  run = RunProbe("fallback256");
  EXPECT_EQ(run.Status, 255) << "an error whose low byte is 0 must not end as a success";
  EXPECT_EQ(run.Output.rfind("Runtime error 256 at $", 0), 0u) << run.Output;
}

// The routine and statement of the probe that hold a reported address
// (the return address, so one byte back): the outermost of addr2line's
// chain, since an inlined guard lists itself first and its caller's
// statement last.
CodePlace Resolve(const std::string& hex_address) {
  std::vector<CodePlace> chain = ResolveAddress(FATAL_PROBE, std::stoull(hex_address, nullptr, 16) - 1);
  return chain.empty() ? CodePlace{} : chain.back();
}

std::vector<std::string> AddressesOf(const std::string& report) {
  std::vector<std::string> addresses;
  std::regex address("\\$([0-9A-F]{8})");
  for (auto it = std::sregex_iterator(report.begin(), report.end(), address); it != std::sregex_iterator(); ++it)
    addresses.push_back((*it)[1]);
  return addresses;
}

// The line of the probe's source that carries `marker`.
int LineOf(const std::string& marker) {
  std::ifstream source(FATAL_PROBE_SOURCE);
  std::string line;
  for (int number = 1; std::getline(source, line); ++number)
    if (line.find(marker) != std::string::npos) return number;
  return -1;
}

// A fault inside the C library and an allocator that cannot get memory
// report addresses inside the image, and their first caller outside the
// libraries is the routine that called into them (library routines may
// call one another first: on i386, operator new[] calls operator new).
TEST(FatalReport, ALibraryCallNamesTheRoutineThatMadeIt) {
  if (UnderAddressSanitizer()) GTEST_SKIP() << "sanitizer builds link the libraries as shared objects";
  struct Case {
    const char* mode;
    const char* class_and_message;
    const char* caller;
  } cases[] = {
      {"library", "EAccessViolation : Access violation", "LibraryFault"},
      {"new", "EOutOfMemory : Out of memory", "AllocateTooMuch"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ProbeRun run = RunProbe(c.mode);
    EXPECT_EQ(run.Status, 217);
    if (!SignalFrameCallers && std::string(c.mode) == "library") {
      EXPECT_TRUE(std::regex_match(run.Output, FaultReportOf(c.class_and_message, 2))) << run.Output;
      continue;
    }
    EXPECT_TRUE(std::regex_match(run.Output, ReportOfAtLeast(c.class_and_message, 2))) << run.Output;
    std::vector<std::string> addresses = AddressesOf(run.Output);
    auto first_own = std::find_if(addresses.begin() + 2, addresses.end(), [](const std::string& address) {
      return Resolve(address).Line.starts_with("fatal_probe.cpp:");
    });
    ASSERT_NE(first_own, addresses.end()) << run.Output;
    EXPECT_NE(Resolve(*first_own).Routine.find(c.caller), std::string::npos) << Resolve(*first_own).Routine;
  }
}

TEST(FatalReport, EveryGuardNamesItsOwnStatement) {
  for (int guard = 0; guard <= 10; ++guard) {
    SCOPED_TRACE(guard);
    ProbeRun run = RunProbe("guard" + std::to_string(guard));
    EXPECT_EQ(run.Status, 217);
    std::vector<std::string> addresses = AddressesOf(run.Output);
    ASSERT_FALSE(addresses.empty()) << run.Output;
    std::string expected = "fatal_probe.cpp:" + std::to_string(LineOf("// guard " + std::to_string(guard)));
    EXPECT_EQ(Resolve(addresses[0]).Line, expected) << run.Output;
    if (guard == 10) {
      EXPECT_NE(run.Output.find("EDivByZero : Division by zero"), std::string::npos) << run.Output;
    }
  }
}

}  // namespace
