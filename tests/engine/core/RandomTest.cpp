/*
 * Checks the bounds of the random ranges and that a seed fixes the sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

TEST(Random, IntegersExcludeMaxFloatsIncludeBothEnds) {
  engine::Random::seed(3);
  std::set<int> ints;
  // Each starts at the opposite end of the range, so the draws can only pull them apart towards
  // the true extremes.
  float lo = 4, hi = 3;
  for (int i = 0; i < 20000; ++i) {
    ints.insert(engine::Random::range(-2, 3));
    float f = engine::Random::range(3.0f, 4.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
    ASSERT_GE(f, 3.0f);
    ASSERT_LE(f, 4.0f);
  }
  EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(engine::Random::range(5, 5), 5);  // empty range: min
  EXPECT_LT(lo, 3.001f);
  EXPECT_GT(hi, 3.999f);
}

TEST(Random, SameSeedSameSequence) {
  // Reseeds on every call, so earlier draws cannot affect the result.
  auto draw = [](std::uint64_t seed) {
    engine::Random::seed(seed);
    std::vector<std::uint32_t> v;
    for (int i = 0; i < 8; ++i) v.push_back(engine::Random::nextU32());
    return v;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}
