#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/exceptions.h"
#include "runtime/io_result.h"
#include "runtime/report.h"
#include "runtime/text_out.h"

namespace rt {
namespace {

// The rows are the run-time's own; what is checked is what the report
// relies on: each row is found by its number, the I/O errors report as
// EInOutError and out of memory as the one pre-made object's class, and
// every number without a row is "Exception" with at least three digits.
TEST(Translation, EveryRowIsFoundAndOtherNumbersAreUnknown) {
  std::set<uint16_t> numbers;
  for (const RunErrorClass& row : TranslationTable()) {
    SCOPED_TRACE(row.Number);
    EXPECT_TRUE(numbers.insert(row.Number).second) << "one row per number";
    char message[48] = {};
    RunErrorClass found = ClassOfRunError(row.Number, message);
    EXPECT_STREQ(found.ClassName, row.ClassName);
    EXPECT_STREQ(message, row.Message);
    bool io = (row.Number >= 2 && row.Number <= 6) || (row.Number >= 100 && row.Number <= 106);
    EXPECT_EQ(std::string(row.ClassName) == "EInOutError", io);
    if (row.Number == 1 || row.Number == 203) {
      EXPECT_STREQ(row.ClassName, "EOutOfMemory");
    }
  }
  EXPECT_EQ(numbers.size(), 22u);
  EXPECT_EQ(numbers.count(104), 0u) << "104 and 15 have no row";
  EXPECT_EQ(numbers.count(15), 0u);

  struct Case {
    uint16_t number;
    const char* message;
  } unknown[] = {
      {7, "Unknown Run-Time error : 007"},   {15, "Unknown Run-Time error : 015"},
      {104, "Unknown Run-Time error : 104"}, {202, "Unknown Run-Time error : 202"},
      {0, "Unknown Run-Time error : 000"},   {1234, "Unknown Run-Time error : 1234"},
  };
  for (auto& c : unknown) {
    char message[48] = {};
    EXPECT_STREQ(ClassOfRunError(c.number, message).ClassName, "Exception") << c.number;
    EXPECT_STREQ(message, c.message);
  }
}

TEST(IoResult, PlatformErrorsFoldByTheRule) {
  struct Case {
    uint32_t platform;
    uint16_t result;
  } cases[] = {
      {2, 2}, {5, 5}, {18, 18}, {19, 150}, {31, 162}, {32, 5}, {145, 5}, {183, 5}, {112, 112}, {33, 33},
  };
  for (auto c : cases) EXPECT_EQ(IoResultOfPlatformError(c.platform), c.result) << c.platform;
}

TEST(Report, AddressesAreEightUpperCaseDigits) {
  struct Case {
    uintptr_t address;
    const char* text;
  } cases[] = {
      {0, "$00000000"},
      {0x401a2f, "$00401A2F"},
      {0xFFFFFFFF, "$FFFFFFFF"},
      {0x7f0012345678, "$7F0012345678"},
  };
  for (auto c : cases) {
    TextOut stream;
    PutAddress(stream, reinterpret_cast<void*>(c.address));
    EXPECT_EQ(std::string(stream.Buffer, stream.Count), c.text);
  }
}

}  // namespace
}  // namespace rt
