// Text files on Windows: readers share a file; one another program has
// open for writing is not ours to read.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/guards.h"
#include "runtime/text_file.h"
#include "tests/support/temp_files.h"

namespace rt {
namespace {

TEST(TextFile, ReadersShareAFileAWriterHolds) {
  struct Case {
    const char* holder;
    DWORD access;
    uint16_t result;
  } cases[] = {{"another reader", GENERIC_READ, 0}, {"a writer", GENERIC_READ | GENERIC_WRITE, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    TempFile held("x");
    HANDLE holder = CreateFileA(held.Path().c_str(), c.access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    TextFile file;
    Assign(file, ShortString(held.Path()));
    Reset(file);
    EXPECT_EQ(InOutRes, c.result) << "a sharing violation (32) is access denied";
    InOutRes = 0;
    if (c.result == 0) Close(file);
    InOutRes = 0;
    CloseHandle(holder);
  }
}

}  // namespace
}  // namespace rt
