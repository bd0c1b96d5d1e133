/*
 * Checks the helpers for vector equality, stepping towards a target, easing, interpolation and
 * quadratic curves against results worked out by hand. The tests share no state. Vector results go
 * through expectNear, with its small allowance on each component, while numbers use the float
 * comparisons of gtest. A plain EXPECT_EQ marks results that must be exact, such as landing on a
 * target or stopping at 0 or 1.
 */
#include "engine/math/MathUtil.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Fails every ordered comparison, so it shows whether a clamp lets a bad factor through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void expectNear(glm::vec3 expected, glm::vec3 actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-5f);
  EXPECT_NEAR(expected.y, actual.y, 1e-5f);
  EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

TEST(VectorEquality, SplitsAtTheEpsilon) {
  glm::vec3 p{12.0f, -3.0f, 7.5f};
  // 1e-5 is right at the edge (its square rounds to either side), so step clear of it.
  EXPECT_TRUE(approxEqual(p, p + glm::vec3(0.9e-5f, 0.0f, 0.0f)));
  // Floats near 12 are about 9.5e-7 apart, so the two offsets really become 0.86e-5 and 1.14e-5,
  // still on either side of the edge.
  EXPECT_FALSE(approxEqual(p, p + glm::vec3(1.1e-5f, 0.0f, 0.0f)));
  EXPECT_TRUE(approxEqual(kZero3, glm::vec3(0.5e-5f, 0.5e-5f, 0.5e-5f)));  // 7.5e-11
  // Each component alone is under 1e-5; only the sum of the squares crosses 1e-10.
  EXPECT_FALSE(approxEqual(kZero3, glm::vec3(0.6e-5f, 0.6e-5f, 0.6e-5f)));  // 1.08e-10
  EXPECT_TRUE(isZero(glm::vec3(0.0f, -0.9e-5f, 0.0f)));
  EXPECT_FALSE(isZero(glm::vec3(0.0f, -1.1e-5f, 0.0f)));
  EXPECT_FALSE(isZero(kUp));
}

struct MoveCase {
  glm::vec3 current, target;
  float maxDelta;
  glm::vec3 expected;
};

TEST(MoveTowards, Vector) {
  // (3, 4, 0) is 5 away, so a step of 2.5 covers half of it. At zero distance there is no
  // direction to step in, whatever the sign of the step.
  const MoveCase cases[] = {
      {kZero3, {10, 0, 0}, 3, {3, 0, 0}},         // partway
      {kZero3, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},    // along the diagonal
      {kZero3, {10, 0, 0}, 20, {10, 0, 0}},       // overshoot lands on the target
      {kZero3, {10, 0, 0}, 10, {10, 0, 0}},       // exactly the distance
      {{1, 2, 3}, {1, 2, 3}, -5, {1, 2, 3}},      // zero distance wins over a negative step
      {kZero3, {10, 0, 0}, -2, {-2, 0, 0}},       // negative step moves away
      {{1, 1, 1}, {4, 5, 1}, 0, {1, 1, 1}},       // no step, no move
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "maxDelta " << c.maxDelta << " to (" << c.target.x << ", "
                                    << c.target.y << ", " << c.target.z << ")");
    expectNear(c.expected, moveTowards(c.current, c.target, c.maxDelta));
  }
}

TEST(MoveTowards, Number) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  const Case cases[] = {
      {0, 10, 3, 3}, {10, 0, 3, 7},      // both directions
      {0, 10, 20, 10}, {10, 0, 20, 0},   // overshoot
      {5, 5, -1, 5},                     // zero distance
      {0, 10, -2, -2}, {10, 0, -2, 12},  // negative moves away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " by " << c.maxDelta);
    EXPECT_FLOAT_EQ(c.expected, moveTowards(c.current, c.target, c.maxDelta));
  }
}

TEST(Easing, FactorIsClampedRate) {
  // Rate times time, held to 0..1: 5 * 0.1 = 0.5, while 5 * 1 stops at 1.
  EXPECT_FLOAT_EQ(0.5f, easeFactor(5, 0.1f));
  EXPECT_EQ(1.0f, easeFactor(5, 1));
  EXPECT_EQ(0.0f, easeFactor(5, -0.1f));
  // A NaN time must mean no movement, or it would spread into the eased value.
  EXPECT_EQ(0.0f, easeFactor(5, kNaN));
  EXPECT_FLOAT_EQ(5.0f, easeTowards(0.0f, 10.0f, 5, 0.1f));
  expectNear({2, 4, -1}, easeTowards(glm::vec3(0, 0, 0), glm::vec3(4, 8, -2), 5, 0.1f));
}

TEST(Easing, LongFrameLandsExactlyOnTarget) {
  // 1.1 + (3.3 - 1.1) * 1 rounds to 3.2999997 in floats; the camera must sit exactly on target.
  EXPECT_EQ(3.3f, easeTowards(1.1f, 3.3f, 10, 1));
  EXPECT_EQ(3.3f, easeTowards(glm::vec3(1.1f), glm::vec3(3.3f), 10, 1).x);
  EXPECT_EQ(1.1f, easeTowards(1.1f, 3.3f, 10, 0));
}

TEST(Lerp, ClampedAndUnclamped) {
  EXPECT_FLOAT_EQ(5.0f, lerp(2, 4, 1.5f));
  EXPECT_FLOAT_EQ(1.0f, lerp(2, 4, -0.5f));
  EXPECT_EQ(3.3f, lerp(1.1f, 3.3f, 1));
  EXPECT_FLOAT_EQ(4.0f, lerpClamped(2, 4, 1.5f));
  EXPECT_FLOAT_EQ(2.0f, lerpClamped(2, 4, -1));
  expectNear({1, 2, 3}, lerp(kZero3, glm::vec3(2, 4, 6), 0.5f));
  EXPECT_FLOAT_EQ(0.0f, clamp01(-2));
  EXPECT_FLOAT_EQ(1.0f, clamp01(2));
  EXPECT_FLOAT_EQ(0.25f, clamp01(0.25f));
}

TEST(Lerp, InverseIsClampedAndSafeOnEmptyRange) {
  EXPECT_FLOAT_EQ(0.5f, inverseLerp(2, 4, 3));
  // (3 - 4) / (0 - 4) = 0.25.
  EXPECT_FLOAT_EQ(0.25f, inverseLerp(4, 0, 3));  // reversed range
  EXPECT_FLOAT_EQ(1.0f, inverseLerp(2, 4, 9));
  EXPECT_FLOAT_EQ(0.0f, inverseLerp(2, 4, 1));
  // Dividing here would be 0 / 0, a NaN.
  EXPECT_EQ(0.0f, inverseLerp(3, 3, 3));
}

TEST(QuadraticBezier, EndsControlPointAndClamping) {
  const glm::vec3 a{0, 0, 0}, b{1, 2, 0}, c{2, 0, 4};
  expectNear(a, quadraticBezier(a, b, c, 0));
  expectNear(c, quadraticBezier(a, b, c, 1));
  expectNear({1, 1, 1}, quadraticBezier(a, b, c, 0.5f));  // a/4 + b/2 + c/4
  // The weights are 9/16, 6/16 and 1/16, so x = 0.375 + 0.125.
  expectNear({0.5f, 0.75f, 0.25f}, quadraticBezier(a, b, c, 0.25f));
  expectNear(a, quadraticBezier(a, b, c, -1));
  expectNear(c, quadraticBezier(a, b, c, 2));
  expectNear(a, quadraticBezier(a, b, c, kNaN));
}

}  // namespace
}  // namespace engine
