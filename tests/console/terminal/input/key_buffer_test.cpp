// The keyboard buffer: sixteen keys at most, a held key's repeat only
// while it does not wait already, first in first out.
#include "console/terminal/input/key_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/key_records.h"

namespace con {
namespace {

InputRecord Letter(char c) { return KeyPress(static_cast<uint16_t>(c - 'a' + 'A'), 30, static_cast<uint8_t>(c)); }
const InputRecord Right = KeyPress(39, 77, 0, ENHANCED_KEY), Escape = KeyPress(27, 1, 27);

std::vector<InputRecord> Drain(KeyBuffer& buffer) {
  std::vector<InputRecord> taken;
  InputRecord record;
  while (buffer.Take(record)) taken.push_back(record);
  return taken;
}

TEST(KeyBuffer, HoldsSixteenKeysInOrderAndDropsTheRest) {
  KeyBuffer buffer;
  std::vector<InputRecord> typed;
  for (int i = 0; i < 20; ++i) {
    InputRecord key = Letter(static_cast<char>('a' + i));
    EXPECT_EQ(buffer.Put(key), i < 16) << i;
    if (i < 16) typed.push_back(key);
  }
  EXPECT_EQ(Drain(buffer), typed);
  EXPECT_TRUE(buffer.Put(Escape)) << "room again once taken";
  EXPECT_EQ(Drain(buffer), std::vector<InputRecord>{Escape});
}

// A held arrow leaves one event waiting; the Escape typed after it is next,
// a repeat after the waiting one is taken waits again, and a key typed
// between repeats counts as a new key.
TEST(KeyBuffer, ARepeatWaitsOnlyOnce) {
  KeyBuffer buffer;
  for (int i = 0; i < 75; ++i) buffer.Put(Right);  // 3 s at 25 a second
  EXPECT_EQ(buffer.Count(), 1u);
  EXPECT_TRUE(buffer.Put(Escape));
  EXPECT_EQ(Drain(buffer), (std::vector<InputRecord>{Right, Escape}));
  EXPECT_TRUE(buffer.Put(Right)) << "the one before was taken";
  EXPECT_TRUE(buffer.Put(Escape));
  EXPECT_TRUE(buffer.Put(Right)) << "not the newest: a new press";
  Drain(buffer);

  for (int i = 0; i < 30; ++i) {
    buffer.Put(Right);
    buffer.Put(Letter('a'));
  }
  EXPECT_EQ(buffer.Count(), KeyBuffer::Capacity) << "alternating keys are no repeats";
}

}  // namespace
}  // namespace con
