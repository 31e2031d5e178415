/*
 * Draws pseudo-random integers from one shared generator, which is reseeded whenever RandSeed
 * differs from the seed last used.
 */
#include "runtime/random.h"

#include <random>

#include "runtime/platform.h"

namespace rt {

uint32_t RandSeed = 0;

namespace {
std::mt19937 generator;
bool seeded = false;
uint32_t seeded_with = 0;
}  // namespace

void Randomize() { RandSeed = platform::GetTickCount(); }

Int32 Random(Int32 N) {
  if (!seeded || seeded_with != RandSeed) {
    generator.seed(RandSeed);
    seeded_with = RandSeed;
    seeded = true;
  }
  uint32_t g = static_cast<uint32_t>(generator());
  // The product is 64-bit, so nothing overflows: g = 0x80000000 with N = 10 gives 5.
  return static_cast<int32_t>((static_cast<int64_t>(g) * N.Value()) >> 32);
}

}  // namespace rt
