// Text files on Windows: a file another program holds is not ours to read.
#include <windows.h>

#include <gtest/gtest.h>

#include "runtime/guards.h"
#include "runtime/text_file.h"
#include "tests/support/temp_files.h"

namespace rt {
namespace {

TEST(TextFile, AFileHeldByAnotherProgramIsAccessDenied) {
  TempFile held("x");
  HANDLE holder = CreateFileA(held.Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  TextFile file;
  Assign(file, ShortString(held.Path()));
  Reset(file);
  EXPECT_EQ(InOutRes, 5) << "a sharing violation (32) is access denied";
  InOutRes = 0;
  CloseHandle(holder);
}

}  // namespace
}  // namespace rt
