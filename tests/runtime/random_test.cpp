// Random numbers: the Mersenne Twister, scaled to a range by multiplying.
#include "runtime/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

TEST(Random, IsMersenneTwisterScaledByMultiplication) {
  std::mt19937 reference;  // the reference seed, 5489
  reference.discard(9999);
  EXPECT_EQ(reference(), 4123659995u) << "MT19937's published 10000th output";

  rt::RandSeed = 5489;
  EXPECT_EQ(rt::Random(1000).Value(), static_cast<int>((uint64_t{3499211612u} * 1000) >> 32));
  rt::RandSeed = 5490;  // a new seed restarts the sequence at the next draw
  std::mt19937 reseeded(5490);
  EXPECT_EQ(rt::Random(30).Value(), static_cast<int>((uint64_t{reseeded()} * 30) >> 32));
}

}  // namespace
