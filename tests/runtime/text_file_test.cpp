/*
 * Checks how text files are split into lines and how failures are reported. The line test writes
 * each content to a temporary file and reads it back through ReadLines, which assigns, opens,
 * reads and closes it. The failure test calls the operations directly and watches InOutRes, the
 * result they all share. Since a pending result stops later operations, it has to be set back to 0
 * between checks.
 */
#include "runtime/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/guards.h"
#include "tests/runtime/read_lines.h"
#include "tests/support/temp_files.h"

namespace rt {
namespace {

TEST(TextFile, LinesAsTheLoaderSeesThem) {
  std::string long_line(300, 'x');
  // In the row that cuts at the cap, cap - 2 letters and the line end fill cap - 1 bytes. The "a"
  // is the last byte read and the "b" falls outside, so the second line is "a".
  const size_t cap = MaxTextFileBytes;
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"one line without an end", "AB", {"AB"}},
      {"a final line end adds no row", "AB\n", {"AB"}},
      {"empty first line", "\nx", {"", "x"}},
      {"trailing spaces count", "x  \n", {"x  "}},
      {"LF", "ab\ncd\n", {"ab", "cd"}},
      {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"lone CR", "ab\rcd\r", {"ab", "cd"}},
      {"LF CR is two ends", "ab\n\rcd", {"ab", "", "cd"}},
      {"300 characters keep 255", long_line + "\nnext", {std::string(255, 'x'), "next"}},
      {"Ctrl-Z ends the file", "first\nsec\x1aond\nthird", {"first", "sec"}},
      {"tabs and zero bytes are cells", std::string("a\tb\0c", 5), {std::string("a\tb\0c", 5)}},
      {"the file ends after its first MiB", std::string(cap - 2, 'x') + "\nab", {std::string(255, 'x'), "a"}},
      {"a line longer than the rest of the MiB",
       "ab\n" + std::string(cap, 'y') + "\nlast",
       {"ab", std::string(255, 'y')}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    EXPECT_EQ(ReadLines(file.Path()), c.lines);
  }
}

// A missing file gives 2 if its folder exists and 3 if the folder is missing too.
TEST(TextFile, FailuresLeaveTheirResultAndStopLaterOperations) {
  TempFolder folder;
  std::string in_folder = folder.Path() + "/";
  struct Case {
    const char* name;
    std::string path;
    uint16_t result;
  } cases[] = {
      {"missing file in a missing folder", in_folder + "surely/not/here.txt", 3},
      {"missing file in a folder that exists", in_folder + "surely-not-here.txt", 2},
      {"a directory", folder.Path(), 5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile file;
    ShortString line;
    Assign(file, ShortString(c.path));
    Reset(file);
    EXPECT_EQ(InOutRes, c.result);
    EXPECT_TRUE(Eof(file)) << "end-of-file answers true while a result is pending";
    // `line` is passed only because Read needs a target; what matters is that the first failure's
    // result is not overwritten.
    Read(file, line);
    EXPECT_EQ(InOutRes, c.result) << "later operations do nothing";
    InOutRes = 0;
  }
  // A file never opened: reading it, and closing it, fail with 103.
  TextFile never_opened;
  ShortString line;
  Read(never_opened, line);
  EXPECT_EQ(InOutRes, 103) << "Read";
  // Without this reset the 103 from Read would still be pending, and the check after ReadLn would
  // pass without ReadLn having failed itself.
  InOutRes = 0;
  ReadLn(never_opened);
  EXPECT_EQ(InOutRes, 103) << "ReadLn";
  InOutRes = 0;
  Close(never_opened);
  EXPECT_EQ(InOutRes, 103) << "Close";
  InOutRes = 0;
}

}  // namespace
}  // namespace rt
