// Text files on POSIX: what only this platform's files can do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/guards.h"
#include "runtime/text_file.h"
#include "tests/runtime/read_lines.h"
#include "tests/support/temp_files.h"

namespace rt {
namespace {

// Readers share a file (two players read the same pictures at once); a
// writer's exclusive lock keeps them out.
TEST(TextFile, ReadersShareAFileAWriterHolds) {
  struct Case {
    const char* holder;
    int lock;
    uint16_t result;
  } cases[] = {{"another reader", LOCK_SH, 0}, {"a writer", LOCK_EX, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    TempFile held("x");
    int holder = open(held.Path().c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, c.lock), 0);
    TextFile file;
    Assign(file, ShortString(held.Path()));
    Reset(file);
    EXPECT_EQ(InOutRes, c.result);
    InOutRes = 0;
    if (c.result == 0) {
      // And while this one reads, the next reader gets in too.
      TextFile next;
      Assign(next, ShortString(held.Path()));
      Reset(next);
      EXPECT_EQ(InOutRes, 0);
      InOutRes = 0;
      Close(next);
      Close(file);
    }
    InOutRes = 0;
    close(holder);
  }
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

// Whatever is not a regular file is refused the same way, 5 "Access
// denied": a FIFO, a directory, a device, a socket.
TEST(TextFile, OnlyRegularFilesAreRead) {
  TempFolder folder;
  std::string fifo = folder.Path() + "/fifo", socket_path = folder.Path() + "/socket";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const std::string& path : {fifo, folder.Path(), std::string("/dev/null"), socket_path}) {
    SCOPED_TRACE(path);
    TextFile file;
    Assign(file, ShortString(path));
    Reset(file);
    EXPECT_EQ(InOutRes, 5);
    InOutRes = 0;
  }
  close(listener);
}

// A file larger than 2 GiB (sparse here) opens on 32-bit processors as
// well, and only its first MiB is read.
TEST(TextFile, AFileOfAnySizeOpensAndItsFirstMiBIsRead) {
  TempFile big("first\n");
  ASSERT_EQ(truncate(big.Path().c_str(), off_t{3} << 30), 0);
  std::vector<std::string> lines = ReadLines(big.Path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], std::string(255, '\0'));
}

}  // namespace
}  // namespace rt
