/*
 * Checks the lookups that turn numbers into what the program reports: a run-time error number into
 * a class and message, a platform error into an I/O result, and an address into text. Each test
 * walks a table of literal cases and makes a fresh call for each row, so rows do not depend on one
 * another. The translation test also compares the set of numbers in the real table with the
 * expected rows, so adding or removing a row there means changing the list here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/exceptions.h"
#include "runtime/io_result.h"
#include "runtime/report.h"
#include "runtime/text_out.h"

namespace rt {
namespace {

// Every row of the translation, written out: the number, the class and
// the message the report shows, and nothing else has a row.
TEST(Translation, EveryRowReportsItsClassAndMessage) {
  struct Row {
    uint16_t number;
    const char* class_name;
    const char* message;
  } rows[] = {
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
  for (const Row& row : rows) {
    SCOPED_TRACE(row.number);
    // The caller supplies the buffer that receives the message. It is zeroed anew for each row, so
    // text from an earlier row cannot satisfy the comparison.
    char message[48] = {};
    RunErrorClass found = ClassOfRunError(row.number, message);
    EXPECT_STREQ(found.ClassName, row.class_name);
    EXPECT_STREQ(message, row.message);
  }
  // Looking up the listed rows would not notice an extra one, so the sets of numbers are compared
  // too. Being sets, they ignore order.
  std::set<uint16_t> expected, table;
  for (const Row& row : rows) expected.insert(row.number);
  for (const RunErrorClass& row : TranslationTable()) table.insert(row.Number);
  EXPECT_EQ(table, expected);

  // Numbers without a row get the class "Exception" and a message with the number padded to at
  // least three digits: 7 becomes 007, while 1234 keeps all four.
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

// The rows at 19 and 31 are both raised by 131, to 150 and 162, while 18 and 33 on either side
// pass through unchanged. 32, 145 and 183 all become 5.
TEST(IoResult, PlatformErrorsFoldByTheRule) {
  struct Case {
    uint32_t platform;
    uint16_t result;
  } cases[] = {
      {2, 2}, {5, 5}, {18, 18}, {19, 150}, {31, 162}, {32, 5}, {145, 5}, {183, 5}, {112, 112}, {33, 33},
  };
  for (auto c : cases) EXPECT_EQ(IoResultOfPlatformError(c.platform), c.result) << c.platform;
}

// Eight digits is a minimum reached with leading zeros, not a width to cut to: the twelve-digit
// address is printed whole.
TEST(Report, AddressesAreEightUpperCaseDigits) {
  struct Case {
    uint64_t address;
    const char* text;
  } cases[] = {
      {0, "$00000000"},
      {0x401a2f, "$00401A2F"},
      {0xFFFFFFFF, "$FFFFFFFF"},
      {0x7f0012345678, "$7F0012345678"},  // only where addresses have 64 bits
  };
  for (auto c : cases) {
    // Where pointers have 32 bits, the cast below would drop the upper digits of the last address,
    // so that row is skipped.
    if (c.address > UINTPTR_MAX) continue;
    TextOut stream;
    PutAddress(stream, reinterpret_cast<void*>(c.address));
    // The text is taken by its count, so the test does not rely on a terminating zero in the
    // buffer.
    EXPECT_EQ(std::string(stream.Buffer, stream.Count), c.text);
  }
}

}  // namespace
}  // namespace rt
