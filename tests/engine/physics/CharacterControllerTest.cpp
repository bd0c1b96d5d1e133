// The character controller: grounded on a floor, not in the air, sliding along walls.
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/physics/CharacterController.h"

namespace physics_test {
namespace {

using engine::CharacterController;
using engine::SceneObject;

// Capsule 2 m tall, 0.5 m radius, centre 1 m above the object: the object's origin is its feet.
class ControllerTest : public PhysicsTest {
 protected:
  CharacterController& character(glm::vec3 feet) {
    SceneObject& o = object("Character", feet);
    auto& cc = o.addComponent<CharacterController>();
    cc.setCenter({0, 1, 0});
    return cc;
  }
  glm::vec3 feet(const CharacterController& cc) const { return cc.transform().position(); }
};

TEST_F(ControllerTest, GroundedOnTheFloorNotInTheAir) {
  floor();
  CharacterController& cc = character({0, 0.5f, 0});
  // Falling onto the floor: it stops just above it (within the skin) and is grounded.
  cc.move({0, -1, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(feet(cc).y, 0.0f, cc.skinWidth() + 1e-3f);
  EXPECT_GE(feet(cc).y, -1e-3f);
  // Walking with the small push down that keeps it on the ground, frame after frame.
  for (int i = 0; i < 120; ++i) {
    cc.move({0.05f, -0.01f, 0});
    ASSERT_TRUE(cc.isGrounded()) << "move " << i;
  }
  EXPECT_NEAR(feet(cc).x, 6.0f, 1e-3f);
  EXPECT_NEAR(feet(cc).y, 0.0f, cc.skinWidth() + 1e-3f);

  CharacterController& high = character({20, 5, 0});
  EXPECT_EQ(high.move({0, -0.1f, 0}), engine::kCollidedNone);
  EXPECT_FALSE(high.isGrounded());
  EXPECT_NEAR(feet(high).y, 4.9f, 1e-5f);
}

TEST_F(ControllerTest, SlidesAlongAWall) {
  floor();
  // A wall whose face is the plane x = 1.
  box(object("Wall", {1.5f, 2, 0}), {1, 4, 20});
  CharacterController& cc = character({0, 0.01f, 0});
  const std::uint32_t flags = cc.move({1, 0, 1});
  EXPECT_TRUE(flags & engine::kCollidedSides);
  EXPECT_NEAR(feet(cc).x, 0.5f, cc.skinWidth() + 1e-3f);
  EXPECT_LE(feet(cc).x, 0.5f);
  EXPECT_NEAR(feet(cc).z, 1.0f, 1e-2f);  // the part along the wall is kept
  EXPECT_NEAR(feet(cc).y, 0.01f, 1e-4f);  // walls do not lift it
}

TEST_F(ControllerTest, ClimbsWalkableSlopesOnlyUpToTheLimit) {
  // Two ramps rising towards +z from z = 0: 30° (walkable) under x = 0, 60° under x = 10.
  auto ramp = [&](float x, float degrees) {
    SceneObject& o = object("Ramp", {x, 0, 0});
    o.transform().setLocalRotation(glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0)));
    box(o, {4, 0.2f, 40});
  };
  ramp(0, 30);
  ramp(10, 60);
  CharacterController& gentle = character({0, 2, -3});
  CharacterController& steep = character({10, 3, -3});
  for (int i = 0; i < 60; ++i) {
    gentle.move({0, -0.2f, 0.05f});
    steep.move({0, -0.2f, 0.05f});
  }
  EXPECT_TRUE(gentle.isGrounded());
  EXPECT_FALSE(steep.isGrounded());
  // Up the 30° ramp along its surface; the 60° one is a wall that stops it.
  EXPECT_GT(feet(gentle).z, -1.0f);
  // Resting on the slope: the ramp's top face (0.1 m above its middle) plus the lift of a
  // sphere on a 30° incline, r (1 / cos 30° − 1), plus the skin.
  const float c30 = std::cos(glm::radians(30.0f));
  const float surface = std::tan(glm::radians(30.0f)) * feet(gentle).z + 0.1f / c30;
  EXPECT_NEAR(feet(gentle).y, surface + 0.5f * (1 / c30 - 1) + gentle.skinWidth() / c30, 0.02f);
  EXPECT_LT(feet(steep).z, feet(gentle).z - 1.0f);
}

TEST_F(ControllerTest, OtherCastsAndTriggersSeeItWhereItMoved) {
  CharacterController& cc = character({0, 0, 0});
  cc.move({5, 0, 0});
  engine::RaycastHit hit;
  ASSERT_TRUE(physics->raycast({5, 10, 0}, {0, -1, 0}, 20, engine::Layers::kAll, hit));
  EXPECT_EQ(hit.collider, &cc);
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST_F(ControllerTest, WithoutAWorldItJustMoves) {
  physics.reset();
  CharacterController& cc = character({0, 0, 0});
  cc.move({1, -1, 0});
  EXPECT_EQ(feet(cc), glm::vec3(1, -1, 0));
  EXPECT_FALSE(cc.isGrounded());
}

}  // namespace
}  // namespace physics_test
