// The character-controller mover: pressed to the ground, falling off a ledge, dashing.
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "player/JoystickMovement.h"
#include "tests/player/PlayerWorld.h"

namespace player {

// Gives the tests the mover's current gravity. It stands outside the unnamed namespace so that it
// is the one player::JoystickMovementPeer that other files can name.
struct JoystickMovementPeer {
  static glm::vec3 gravity(const JoystickMovement& m) { return m.currentGravity; }
};

namespace {

// The fixture's floor and joystick; a mover of speed 6 whose feet are its origin.
class Mover : public PlayerWorld {
 protected:
  // The capsule is 1.8 high with its centre at 0.9, so its lower end is at the origin and the
  // position is that of the feet. The 2 in "rotate" and "anim" is the id of the Model child.
  JoystickMovement* mover(glm::vec3 feet) {
    engine::SceneObject* o = build(R"({"name": "Mover", "components": [
        {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
        {"type": "JoystickMovement", "rotate": 2, "anim": 2}],
      "children": [{"name": "Model", "id": 2, "components": [{"type": "Animator"}]}]})",
                                   feet);
    auto* m = o->getComponent<JoystickMovement>();
    m->joystick = GlobalSettings::scr->joystick;
    return m;
  }
  float gravityLength(JoystickMovement* m) { return glm::length(JoystickMovementPeer::gravity(*m)); }
  glm::vec3 feet(JoystickMovement* m) { return m->transform().position(); }
  float speedParameter(JoystickMovement* m) { return m->anim->getFloat("Speed"); }
};

TEST_F(Mover, OnTheGroundWithTheStickReleasedItIsPressedDownByATenthOfItsSpeed) {
  JoystickMovement* m = mover({0, 0.5f, 0});
  runSeconds(1);
  EXPECT_EQ(0.0f, speedParameter(m));
  EXPECT_FALSE(m->isMoving);
  // The gravity is multiplied by the speed when the mover moves, so 0.1 at speed 6 presses it down
  // at 0.6 a second.
  EXPECT_NEAR(0.1f, gravityLength(m), 1e-5f);
  EXPECT_NEAR(0.0f, feet(m).y, 0.03f);
  const glm::vec3 before = feet(m);
  runFrames(10);
  EXPECT_LT(glm::distance(before, feet(m)), 1e-3f) << "it stays put";
  EXPECT_TRUE(m->object().getComponent<engine::CharacterController>()->isGrounded());
}

TEST_F(Mover, OffALedgeGravityGrowsByNinePointEightOneASecondUpToItsCap) {
  // A box 1 high centred at 99.5 has its top at 100, and its edge is at x = 2. With a radius of
  // 0.4 the capsule is clear of the edge from 2.4 on, so the walk below goes to 2.5.
  engine::SceneObject* ledge = build(R"({"name": "Ledge", "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]})",
                                     {0, 99.5f, 0});
  ASSERT_NE(nullptr, ledge);
  JoystickMovement* m = mover({0, 100.2f, 0});
  runSeconds(0.5f);
  stick({1, 0});
  ASSERT_TRUE(walkUntil({1, 0}, [&] { return feet(m).x > 2.5f; }));
  releaseStick();
  runFrames(1);
  // Measures the fall over one frame and divides out the speed, which gives the gravity itself.
  // Each call moves the world on by that frame.
  auto fallSpeed = [&] {
    const float y = feet(m).y;
    runFrames(1);
    return (y - feet(m).y) / world.frameStep() / m->speed;
  };
  const float first = fallSpeed();
  runSeconds(0.5f);
  // The 0.52 s is the half second just run plus roughly the frame used for measuring, a gain of
  // about 5.1.
  EXPECT_NEAR(first + 9.81f * 0.52f, fallSpeed(), 0.25f);
  // Without the cap, 1.5 s of falling would have added more than 14.
  runSeconds(1.0f);
  EXPECT_NEAR(9.81f, fallSpeed(), 1e-3f) << "held at maxGravity, moved at speed times that";
  EXPECT_EQ(0.0f, speedParameter(m)) << "the stick is released";
}

TEST_F(Mover, ADashPushesAlongTheFacingForItsLengthWithTheMovementHeldToOne) {
  JoystickMovement* m = mover({0, 0.5f, 0});
  runSeconds(0.5f);
  const glm::vec3 start = feet(m);
  // The curve is 1 from end to end, so the push keeps its full strength: 6 * 0.5 = 3 m in half a
  // second.
  m->Dash(engine::Curve::smooth({{0, 1}, {1, 1}}), 0.5f);
  runSeconds(0.5f);
  const glm::vec3 end = feet(m);
  EXPECT_NEAR(0.0f, end.x - start.x, 1e-3f);
  EXPECT_NEAR(6.0f * 0.5f, end.z - start.z, 0.2f) << "about its full speed along its facing (+z)";
  // Another half second without movement shows that the dash leaves no speed behind.
  runSeconds(0.5f);
  EXPECT_NEAR(end.z, feet(m).z, 1e-3f) << "the dash is over";
}

}  // namespace
}  // namespace player
