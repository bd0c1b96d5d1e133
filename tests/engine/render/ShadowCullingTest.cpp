/*
 * Tests the arithmetic that decides which casters matter to a view's shadows: whether a sphere
 * swept along the light can touch the frustum, and how low a transformed box reaches. The fixture
 * rebuilds the same planes before each sweep test, which then varies caster, floor, shadow
 * distance or reach.
 */
#include "engine/render/ShadowCulling.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// A camera at (0, 10, -10) looking at the origin (60°, square), a sun travelling towards +x and down.
class ShadowReachTest : public testing::Test {
 protected:
  void SetUp() override {
    glm::mat4 view = glm::lookAt(glm::vec3(0, 10, -10), glm::vec3(0), glm::vec3(0, 1, 0));
    // Projection times view gives planes in world space, where the casters' centres are.
    extractFrustumPlanes(glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) * view, planes);
  }
  FrustumPlanes planes;
  glm::vec3 travel = glm::normalize(glm::vec3(1, -1, 0));
};

TEST_F(ShadowReachTest, SweepsTheCasterAlongTheLightDownToTheLowestReceiver) {
  // The view's left edge on the ground is near x = 8 (looking from +z's side, -x is on the right).
  const struct {
    const char* what;
    glm::vec3 center;
    float floorY;
    bool reaches;
  } cases[] = {
      {"in view", {0, 1, 0}, 0, true},
      {"off to the side the shadow falls away from", {16, 3, 0}, 0, false},
      {"off to the other side, its shadow falls into view", {-14, 6, 0}, 0, true},
      {"the same caster lower: its shadow ends short of the view", {-14, 1, 0}, 0, false},
      {"that one again over a deeper receiver", {-14, 1, 0}, -8, true},
      {"wholly below every receiver", {0, -5, 0}, 0, false},
  };
  // The light drops a metre per metre of x: from (-14, 6) it meets floor 0 at x = -8, just inside
  // the view's edge; from y = 1 it stops at -13, but floor -8 lets it reach -5.
  for (const auto& c : cases) EXPECT_EQ(shadowCanReachView(planes, c.center, 0.5f, travel, c.floorY), c.reaches) << c.what;
}

TEST_F(ShadowReachTest, EndsAtTheShadowDistance) {
  const glm::vec3 eye(0, 10, -10), forward = glm::normalize(glm::vec3(0, -1, 1));
  const glm::vec3 far(0, 1, 20);  // about 27 m deep
  EXPECT_TRUE(shadowCanReachView(shadowedView(planes, eye, forward, 35), far, 0.5f, travel, 0));
  // The sweep only carries the caster deeper, so from 27 m it cannot come back within 20.
  EXPECT_FALSE(shadowCanReachView(shadowedView(planes, eye, forward, 20), far, 0.5f, travel, 0));
  EXPECT_TRUE(shadowCanReachView(planes, far, 0.5f, travel, 0));
}

TEST_F(ShadowReachTest, LevelLightSweepsItsReachWhateverTheFloor) {
  glm::vec3 level(1, 0, 0);
  // Level light never descends to a floor, so the last argument bounds the sweep: 60 m takes x
  // from -40 to 20, across the view; 20 m stops at -20, outside it.
  EXPECT_TRUE(shadowCanReachView(planes, {-40, 1, 0}, 0.5f, level, 100.0f, 60.0f));
  EXPECT_FALSE(shadowCanReachView(planes, {-40, 1, 0}, 0.5f, level, 100.0f, 20.0f));
}

TEST(LowestPointTest, FollowsRotationAndScale) {
  const glm::vec3 center(0, 0.5f, 0), extents(0.5f);
  glm::mat4 moved = glm::translate(glm::mat4(1), {3, 2, 1});
  EXPECT_FLOAT_EQ(lowestPoint(moved, center, extents), 2.0f);
  glm::mat4 tilted = glm::rotate(moved, glm::radians(45.0f), {0, 0, 1});  // stands on an edge
  // The centre turns too, to 2.354, and the lowest edge is half a diagonal (0.707) below it: about
  // 1.646.
  EXPECT_NEAR(lowestPoint(tilted, center, extents), 2.0f + 0.5f * std::cos(glm::radians(45.0f)) - std::sqrt(0.5f), 1e-5f);
  glm::mat4 tall = glm::scale(moved, {1, 4, 1});
  EXPECT_FLOAT_EQ(lowestPoint(tall, center, extents), 2.0f);
  // Mirrored, the box spans y = -2 to 2, so extents must count by magnitude whatever the scale's
  // sign.
  EXPECT_FLOAT_EQ(lowestPoint(glm::scale(moved, {1, -4, 1}), center, extents), 2.0f - 4.0f);
}

}  // namespace
}  // namespace engine
