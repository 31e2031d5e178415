#include "console/terminal/output/capability_costs.h"

#include <gtest/gtest.h>

namespace con {
namespace {

// Costs as the expanded strings' lengths, the same when asked again (then
// remembered), for parameters inside and outside what is remembered.
TEST(CapabilityCosts, AreTheExpandedLengths) {
  CapabilityCosts costs;
  const std::string one = "\x1b[%p1%dC", two = "\x1b[%i%p1%d;%p2%dH", padded = "\x1b[K$<30>", none;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(costs.Of(one, 5), 4u);
    EXPECT_EQ(costs.Of(one, 123), 6u);
    EXPECT_EQ(costs.Of(one, 100000), 9u);
    EXPECT_EQ(costs.Of(two, 0, 0), 6u);
    EXPECT_EQ(costs.Of(two, 9, 99), 9u);
    EXPECT_EQ(costs.Of(two, 999, 5), 9u);
    EXPECT_EQ(costs.Of(padded, 1), 3u);
    EXPECT_EQ(costs.Of(none, 1), CapabilityCosts::None);
  }
}

}  // namespace
}  // namespace con
