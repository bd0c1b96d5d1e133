#include "engine/math/Curve.h"

#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The pop-in curve the interface uses: overshoots to 1.1 at half-time, settles on 1.
Curve popCurve() { return Curve::smooth({{0.0f, 0.0f}, {0.5f, 1.1f}, {1.0f, 1.0f}}); }

TEST(Curve, PopCurveHitsKeysAndHoldsEnds) {
  const Curve c = popCurve();
  struct Case {
    float t, expected;
  };
  const Case cases[] = {{-1, 0}, {0, 0}, {0.5f, 1.1f}, {1, 1}, {2, 1}};
  for (const Case& k : cases) EXPECT_FLOAT_EQ(k.expected, c.evaluate(k.t)) << "t " << k.t;
  EXPECT_FLOAT_EQ(1.0f, c.duration());
}

TEST(Curve, PopCurveOvershootsThenSettles) {
  const Curve c = popCurve();
  for (float t = 0.55f; t < 1.0f; t += 0.05f) {
    EXPECT_GT(c.evaluate(t), 1.0f) << "t " << t;
    EXPECT_LT(c.evaluate(t), 1.2f) << "t " << t;
  }
  EXPECT_GT(c.evaluate(0.6f), c.evaluate(0.9f));  // coming back down to 1
  EXPECT_LT(c.evaluate(0.25f), 1.1f);
  EXPECT_GT(c.evaluate(0.25f), 0.0f);
}

TEST(Curve, SmoothTangentsAreNeighbourSlopesWithFlatEnds) {
  const Curve c = popCurve();
  ASSERT_EQ(3u, c.keys().size());
  EXPECT_FLOAT_EQ(0.0f, c.keys()[0].outTangent);
  EXPECT_FLOAT_EQ(1.0f, c.keys()[1].inTangent);  // (1 - 0) / (1 - 0)
  EXPECT_FLOAT_EQ(1.0f, c.keys()[1].outTangent);
  EXPECT_FLOAT_EQ(0.0f, c.keys()[2].inTangent);
}

TEST(Curve, NoKinkAtAnInnerKey) {
  const Curve c = popCurve();
  const float h = 1e-3f;
  float left = (c.evaluate(0.5f) - c.evaluate(0.5f - h)) / h;
  float right = (c.evaluate(0.5f + h) - c.evaluate(0.5f)) / h;
  EXPECT_NEAR(1.0f, left, 0.02f);
  EXPECT_NEAR(1.0f, right, 0.02f);
  // Flat at the ends: the slope dies out approaching the last key.
  EXPECT_NEAR(0.0f, (c.evaluate(1.0f) - c.evaluate(1.0f - h)) / h, 0.02f);
}

TEST(Curve, HermiteUsesGivenTangents) {
  // Slope 1 on both sides of two keys on y = t is a straight line.
  const Curve line({{0, 0, 1, 1}, {2, 2, 1, 1}});
  EXPECT_FLOAT_EQ(0.5f, line.evaluate(0.5f));
  EXPECT_FLOAT_EQ(1.5f, line.evaluate(1.5f));
  // Flat tangents give a smoothstep between the values.
  const Curve flat({{0, 0}, {2, 1}});
  EXPECT_FLOAT_EQ(0.5f, flat.evaluate(1));
  EXPECT_FLOAT_EQ(0.15625f, flat.evaluate(0.5f));  // 3s^2 - 2s^3 at s = 0.25
}

TEST(Curve, ConstructorSortsKeysAndKeepsTangents) {
  const Curve c({{2, 2, 1, 1}, {0, 0, 1, 1}});
  ASSERT_EQ(2u, c.keys().size());
  EXPECT_FLOAT_EQ(0.0f, c.keys()[0].time);
  EXPECT_FLOAT_EQ(1.0f, c.keys()[0].outTangent);
  EXPECT_FLOAT_EQ(1.0f, c.evaluate(1));
  EXPECT_FLOAT_EQ(2.0f, c.duration());
}

TEST(Curve, AddKeyOutOfOrderMatchesSmooth) {
  Curve c;
  c.addKey(1.0f, 1.0f);
  c.addKey(0.0f, 0.0f);
  c.addKey(0.5f, 1.1f);  // the old ends become neighbours of an inner key
  const Curve expected = popCurve();
  ASSERT_EQ(expected.keys().size(), c.keys().size());
  for (std::size_t i = 0; i < c.keys().size(); ++i) {
    SCOPED_TRACE(testing::Message() << "key " << i);
    EXPECT_FLOAT_EQ(expected.keys()[i].time, c.keys()[i].time);
    EXPECT_FLOAT_EQ(expected.keys()[i].value, c.keys()[i].value);
    EXPECT_FLOAT_EQ(expected.keys()[i].inTangent, c.keys()[i].inTangent);
    EXPECT_FLOAT_EQ(expected.keys()[i].outTangent, c.keys()[i].outTangent);
  }
}

TEST(Curve, AddKeyAtSameTimeReplacesValue) {
  Curve c = popCurve();
  c.addKey(0.5f, 2.0f);
  ASSERT_EQ(3u, c.keys().size());
  EXPECT_FLOAT_EQ(2.0f, c.evaluate(0.5f));
}

TEST(Curve, AppendedKeyTurnsOldEndIntoSmoothInnerKey) {
  Curve c = Curve::smooth({{0, 0}, {1, 1}});
  c.addKey(2, 4);
  EXPECT_FLOAT_EQ(2.0f, c.keys()[1].inTangent);  // (4 - 0) / (2 - 0)
  EXPECT_FLOAT_EQ(0.0f, c.keys()[2].inTangent);
  EXPECT_FLOAT_EQ(0.0f, c.keys()[0].outTangent);
}

TEST(Curve, EmptySingleAndBadInput) {
  const Curve empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_FLOAT_EQ(0.0f, empty.evaluate(0.3f));
  EXPECT_FLOAT_EQ(0.0f, empty.duration());

  const Curve single = Curve::smooth({{0.25f, 7.0f}});
  EXPECT_FALSE(single.empty());
  for (float t : {-5.0f, 0.25f, 9.0f}) EXPECT_FLOAT_EQ(7.0f, single.evaluate(t));

  // Two keys at one time: a step, taking the later key from that time on.
  const Curve step({{0, 0}, {1, 1}, {1, 3}, {2, 3}});
  EXPECT_FLOAT_EQ(3.0f, step.evaluate(1));
  EXPECT_LT(step.evaluate(0.99f), 1.01f);

  EXPECT_FLOAT_EQ(0.0f, popCurve().evaluate(std::numeric_limits<float>::quiet_NaN()));
}

}  // namespace
}  // namespace engine
