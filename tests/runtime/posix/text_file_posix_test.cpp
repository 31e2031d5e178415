// Text files on POSIX: what only this platform's files can do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/guards.h"
#include "runtime/text_file.h"
#include "tests/runtime/read_lines.h"
#include "tests/support/temp_files.h"

namespace rt {
namespace {

TEST(TextFile, AFileHeldByAnotherProgramIsAccessDenied) {
  TempFile held("x");
  int holder = open(held.Path().c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  TextFile file;
  Assign(file, ShortString(held.Path()));
  Reset(file);
  EXPECT_EQ(InOutRes, 5);
  InOutRes = 0;
  close(holder);
}

TEST(TextFile, AClosedPipeIsTheEndOfTheFile) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "pipe\n", 5), 5);
  close(ends[1]);
  std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
  EXPECT_EQ(ReadLines(path), std::vector<std::string>{"pipe"});
  close(ends[0]);
}

}  // namespace
}  // namespace rt
