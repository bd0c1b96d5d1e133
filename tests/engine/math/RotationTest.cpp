/*
 * Checks the rotation helpers against turns whose outcome is known by hand: axes, Euler angles in
 * degrees both ways, looking along a direction, and measuring or limiting a turn. Most expected
 * values are built with eulerRotation, often through yaw, so when its axis order test fails, look
 * there first. Rotations are compared by where they send the axes, and angles modulo 360, because
 * one rotation has two quaternions and many Euler triples.
 */
#include "engine/math/MathUtil.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Same rotation when the three axes agree; q and -q count as the same.
testing::AssertionResult sameRotation(glm::quat expected, glm::quat actual, float tol = 1e-4f) {
  const glm::vec3 axes[] = {kRight, kUp, kForward};
  for (glm::vec3 axis : axes) {
    glm::vec3 e = expected * axis, a = actual * axis;
    // Written as a negated <= so that a NaN length counts as a mismatch; a plain > would let it
    // pass.
    if (!(glm::length(e - a) <= tol)) {
      return testing::AssertionFailure()
             << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") goes to (" << a.x
             << ", " << a.y << ", " << a.z << "), expected (" << e.x << ", " << e.y << ", " << e.z
             << ")";
    }
  }
  return testing::AssertionSuccess();
}

// Angles equal modulo 360.
void expectAngles(glm::vec3 expected, glm::vec3 actual, float tol = 1e-3f) {
  // Plain subtraction would put 359.9995 and 0 almost a full turn apart; deltaAngle makes it
  // 0.0005.
  EXPECT_NEAR(0.0f, deltaAngle(expected.x, actual.x), tol) << "x " << actual.x;
  EXPECT_NEAR(0.0f, deltaAngle(expected.y, actual.y), tol) << "y " << actual.y;
  EXPECT_NEAR(0.0f, deltaAngle(expected.z, actual.z), tol) << "z " << actual.z;
}

void expectInRange(glm::vec3 angles) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(angles[i], 0.0f) << "axis " << i;
    EXPECT_LT(angles[i], 360.0f) << "axis " << i;
    // -0.0 passes the >= 0 check above, so the sign bit is tested by itself.
    EXPECT_FALSE(std::signbit(angles[i])) << "axis " << i;
  }
}

// Heading only: 0 faces kForward, 90 faces kRight.
glm::quat yaw(float degrees) { return eulerRotation({0, degrees, 0}); }

TEST(Axes, FollowTheRotation) {
  const glm::quat identity(1, 0, 0, 0);
  EXPECT_TRUE(approxEqual(kRight, rightOf(identity)));
  EXPECT_TRUE(approxEqual(kUp, upOf(identity)));
  EXPECT_TRUE(approxEqual(kForward, forwardOf(identity)));
  // A quarter turn of heading faces right; the right side then faces back.
  EXPECT_LT(glm::length(kRight - forwardOf(yaw(90))), 1e-6f);
  EXPECT_LT(glm::length(kBack - rightOf(yaw(90))), 1e-6f);
  EXPECT_LT(glm::length(kUp - upOf(yaw(90))), 1e-6f);
}

// A roll of 90 takes right to up. A pitch of 90 then takes up to forward, while a yaw leaves up
// where it is, which is why each pair of angles tells the orders apart.
TEST(EulerRotation, AppliesZThenXThenY) {
  // Roll then pitch: the right side ends up facing forward (the other order leaves it pointing up).
  EXPECT_LT(glm::length(kForward - rightOf(eulerRotation({90, 0, 90}))), 1e-6f);
  // Roll then yaw: the right side points up (yaw first would leave it facing back).
  EXPECT_LT(glm::length(kUp - rightOf(eulerRotation({0, 90, 90}))), 1e-6f);
  // Positive pitch tips the nose down.
  EXPECT_LT(glm::length(kDown - forwardOf(eulerRotation({90, 0, 0}))), 1e-6f);
}

TEST(EulerAngles, ReadBackTable) {
  struct Case {
    glm::vec3 in, expected;
  };
  // Pitch reads back within 90 degrees of level, so 100 comes out as 80 with heading and roll
  // turned by 180. Negative angles wrap: -10 reads as 350.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-10, 370, 0}, {350, 10, 0}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, -90, -30}, {0, 270, 330}},
      {{100, 0, 0}, {80, 180, 180}},  // past vertical: flips heading and roll
      {{0, 720.5f, 0}, {0, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "in (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    glm::vec3 out = eulerAngles(eulerRotation(c.in));
    // Needed beside expectAngles, which takes 360 for 0.
    expectInRange(out);
    expectAngles(c.expected, out);
  }
}

TEST(EulerAngles, NeverReads360OrMinusZero) {
  // Tiny negatives round up to 360 in floats; they must read as 0.
  for (glm::vec3 in : {glm::vec3(0, -1e-6f, 0), glm::vec3(-1e-6f, 0, -1e-6f),
                       glm::vec3(0, -0.0f, 0), glm::vec3(0, 359.99999f, 0)}) {
    SCOPED_TRACE(testing::Message() << "y in " << in.y);
    expectInRange(eulerAngles(eulerRotation(in)));
  }
  glm::vec3 out = eulerAngles(eulerRotation({0, -0.0f, 0}));
  EXPECT_EQ(0.0f, out.y);
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so it cannot catch the sign.
  EXPECT_FALSE(std::signbit(out.y));
}

TEST(EulerAngles, RoundTripsOverThePitchRange) {
  // Stays short of 90 either way, where heading and roll can still be told apart. Headings start
  // below 0 on purpose: -170 must read back as 190, which expectAngles accepts as equal.
  for (float pitch = -89.0f; pitch <= 89.0f; pitch += 17.8f) {
    for (float yawDeg = -170.0f; yawDeg < 360.0f; yawDeg += 53.0f) {
      for (float roll : {-120.0f, 0.0f, 15.0f, 200.0f}) {
        glm::vec3 in{pitch, yawDeg, roll};
        SCOPED_TRACE(testing::Message() << "(" << pitch << ", " << yawDeg << ", " << roll << ")");
        glm::vec3 out = eulerAngles(eulerRotation(in));
        expectInRange(out);
        expectAngles(in, out, 2e-3f);
      }
    }
  }
}

// Straight up or down, heading and roll turn about the same line and only their combination
// survives: (90, 30, 20) is the same rotation as (90, 10, 0). So the rotation is compared, and the
// angles themselves only when the roll going in was 0.
TEST(EulerAngles, GimbalLockKeepsRotationAndHeading) {
  for (glm::vec3 in : {glm::vec3(90, 30, 0), glm::vec3(-90, 30, 0), glm::vec3(90, 30, 20),
                       glm::vec3(-90, 200, -45), glm::vec3(89.999f, 30, 0),
                       glm::vec3(270, 123, 0)}) {
    SCOPED_TRACE(testing::Message() << "(" << in.x << ", " << in.y << ", " << in.z << ")");
    glm::quat q = eulerRotation(in);
    glm::vec3 out = eulerAngles(q);
    ASSERT_FALSE(std::isnan(out.x) || std::isnan(out.y) || std::isnan(out.z));
    expectInRange(out);
    EXPECT_TRUE(sameRotation(q, eulerRotation(out), 1e-3f));
    if (in.z == 0.0f) expectAngles(in, out, 0.05f);  // a spinning wheel keeps its steering angle
  }
}

TEST(LookRotation, PointsForwardWithUpUp) {
  struct Case {
    glm::vec3 forward, expectedEuler;
  };
  // Forward need not have unit length. (0, 1, 1) looks 45 degrees up, which reads as 315 because
  // positive pitch is down.
  const Case cases[] = {
      {kForward, {0, 0, 0}},     {kBack, {0, 180, 0}},   {kRight, {0, 90, 0}},
      {kLeft, {0, 270, 0}},      {{1, 0, 1}, {0, 45, 0}}, {{0, 0, 5}, {0, 0, 0}},
      {{-1, 0, -1}, {0, 225, 0}}, {{0, 1, 1}, {315, 0, 0}}, {{1, -1, 0}, {45, 90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward (" << c.forward.x << ", " << c.forward.y << ", "
                                    << c.forward.z << ")");
    glm::quat q = lookRotation(c.forward);
    EXPECT_LT(glm::length(glm::normalize(c.forward) - forwardOf(q)), 1e-5f);
    EXPECT_NEAR(0.0f, rightOf(q).y, 1e-5f);  // no roll
    // A level right side alone would also fit a view hanging upside down.
    EXPECT_GT(upOf(q).y, 0.0f);
    EXPECT_TRUE(sameRotation(eulerRotation(c.expectedEuler), q));
  }
}

TEST(LookRotation, CustomUpIsHonoured) {
  // A roll of 90 takes up to left, so 270 takes it to right.
  glm::quat q = lookRotation(kForward, kRight);
  EXPECT_TRUE(sameRotation(eulerRotation({0, 0, 270}), q));
  // An up that leans forward is straightened against the forward axis.
  EXPECT_TRUE(sameRotation(glm::quat(1, 0, 0, 0), lookRotation(kForward, {0, 1, 1})));
}

TEST(LookRotation, DegenerateInputsStayValid) {
  EXPECT_TRUE(sameRotation(glm::quat(1, 0, 0, 0), lookRotation(kZero3)));
  // Forward along the up axis leaves their cross product at zero, or nearly so for the last one,
  // and normalising that could give NaN. Roll is then a free choice, so only the length and the
  // forward axis are checked.
  for (glm::vec3 f : {kUp, kDown, glm::vec3(0, 3, 0), glm::vec3(1e-7f, 1, 0)}) {
    SCOPED_TRACE(testing::Message() << "forward (" << f.x << ", " << f.y << ", " << f.z << ")");
    glm::quat q = lookRotation(f);
    ASSERT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    EXPECT_NEAR(1.0f, glm::length(q), 1e-5f);
    EXPECT_LT(glm::length(glm::normalize(f) - forwardOf(q)), 1e-4f);
  }
  // Forward along a non-vertical up, including straight against it.
  for (glm::vec3 f : {kForward, kBack}) {
    glm::quat q = lookRotation(f, kForward);
    EXPECT_LT(glm::length(f - forwardOf(q)), 1e-5f);
  }
  // A zero up gives no roll to go by, but still a rotation along forward.
  EXPECT_LT(glm::length(kRight - forwardOf(lookRotation(kRight, kZero3))), 1e-5f);
}

TEST(AngleBetween, DegreesAndThreshold) {
  const glm::quat identity(1, 0, 0, 0);
  EXPECT_NEAR(90.0f, angleBetween(identity, yaw(90)), 1e-3f);
  EXPECT_NEAR(20.0f, angleBetween(yaw(350), yaw(10)), 1e-3f);  // across 0
  // The dot is the cosine of half the angle: about 0.99996 for 1 degree, but 0.9999996 for 0.1
  // degree, which passes the threshold and reads as 0. The cut lies near 0.16 degrees.
  EXPECT_NEAR(1.0f, angleBetween(identity, yaw(1)), 1e-3f);
  EXPECT_EQ(0.0f, angleBetween(identity, yaw(0.1f)));  // |dot| > 0.999999
  EXPECT_EQ(0.0f, angleBetween(yaw(40), -yaw(40)));     // same rotation, other sign
  EXPECT_NEAR(180.0f, angleBetween(identity, yaw(180)), 1e-3f);
}

TEST(RotateTowards, TurnsByAtMostTheStep) {
  struct Case {
    float fromYaw, toYaw, maxDegrees, expectedYaw;
  };
  // From 10 to 350 the short way is 20 degrees back through 0, so a step of 5 lands on 5, not 15.
  const Case cases[] = {
      {0, 90, 30, 30},     // partway
      {0, 90, 90, 90},     // exactly the angle
      {0, 90, 200, 90},    // step larger than the angle
      {0, 90, 0, 0},       // no step
      {10, 350, 5, 5},     // short way round, across 0
      {350, 10, 5, 355},
      {0, -120, 60, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromYaw << " -> " << c.toYaw << " by " << c.maxDegrees);
    EXPECT_TRUE(sameRotation(yaw(c.expectedYaw), rotateTowards(yaw(c.fromYaw), yaw(c.toYaw), c.maxDegrees)));
  }
}

TEST(RotateTowards, ShortWayEvenWithNegatedTarget) {
  // The negated quaternion is the same heading of 90, but blending towards it as it stands would
  // go the long way round, 270 degrees.
  glm::quat q = rotateTowards(yaw(0), -yaw(90), 30);
  EXPECT_TRUE(sameRotation(yaw(30), q));
  EXPECT_NEAR(1.0f, glm::length(q), 1e-5f);
}

TEST(RotateTowards, ZeroAngleReturnsTargetItself) {
  glm::quat target = yaw(0.05f);
  // 0.05 degrees measures as 0, so the target comes back even though the step is 0.
  glm::quat q = rotateTowards(yaw(0), target, 0);  // within the threshold: a = 0
  EXPECT_EQ(target, q);
  glm::quat flipped = -yaw(40);
  // Compared exactly because sameRotation could not tell whether the sign of the target was kept.
  EXPECT_EQ(flipped, rotateTowards(yaw(40), flipped, 10));
}

TEST(DeltaAngle, ShortestSignedTurn) {
  struct Case {
    float a, b, expected;
  };
  // Results lie above -180 and up to 180, so a half turn comes out positive from either side: 0 to
  // -180 gives 180, while 0 to 190 gives -170. Whole turns drop out, as in 720 to 45.
  const Case cases[] = {
      {10, 30, 20},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
      {0, 190, -170}, {0, 540, 180}, {720, 45, 45},  {-30, 30, 60},  {0, -179, -179},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
    EXPECT_FLOAT_EQ(c.expected, deltaAngle(c.a, c.b));
  }
}

}  // namespace
}  // namespace engine
