// Text files on POSIX: what only this platform's files can do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/guards.h"
#include "runtime/text_file.h"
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

// Only regular files are read: a pipe opened by name is refused like a FIFO.
TEST(TextFile, APipeIsNoFileToRead) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  TextFile file;
  Assign(file, ShortString("/proc/self/fd/" + std::to_string(ends[0])));
  Reset(file);
  EXPECT_EQ(InOutRes, 5);
  InOutRes = 0;
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace rt
