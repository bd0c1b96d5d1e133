// The follow camera and the field of view that keeps the street's width on every phone.
#include <gtest/gtest.h>

#include "effects/CameraController.h"
#include "effects/FOVScaler.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace effects {
namespace {

// Builds a follow camera whose start differs from its view in both place and angles: it stands at
// (0, 13, -19) with pitch 30, while target plus followOffset is (2, 14, -15) and followRot asks
// for 40. One frame then shows which part jumps and which part eases.
class CameraTest : public ::testing::Test {
 protected:
  explicit CameraTest(int fps = 60) : world(fps) {
    target = &world.engine.createObject("Character").transform();
    target->setPosition({2, 0, 5});
    engine::SceneObject& cam = world.engine.createObject("Main Camera");
    // Stays inactive until every field is filled in, so whatever runs on activation finds the
    // target, the offsets and the angles in place.
    cam.setActive(false);
    cam.transform().setPosition({0, 13, -19});
    cam.transform().setEulerAngles({30, 0, 0});
    camera = &cam.addComponent<engine::Camera>();
    controller = &cam.addComponent<CameraController>();
    controller->target = target;
    controller->followOffset = {0, 14, -20};
    controller->followRot = {40, 0, 0};
    controller->endGameOffset = {0, 6, 8};
    controller->endGameRot = {20, 180, 0};
    cam.setActive(true);
  }
  glm::vec3 position() const { return controller->transform().position(); }
  glm::vec3 angles() const { return controller->transform().eulerAngles(); }

  testing_support::TestWorld world;
  engine::Transform* target = nullptr;
  engine::Camera* camera = nullptr;
  CameraController* controller = nullptr;
};

void expectAngles(glm::vec3 got, glm::vec3 want) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 2e-3f) << "axis " << i;
}

TEST_F(CameraTest, WhilePlayingItIsHardAttachedAndOnlyTheAnglesEase) {
  world.runFrame();
  EXPECT_EQ(CameraController::scr, controller);
  EXPECT_EQ(position(), glm::vec3(2, 14, -15));
  // 8 × 0.3 / 60 is 0.04, so the pitch covers 0.4 of its 10 degrees and reads 30.4.
  const float k = 8 * 0.3f / 60;  // smoothing × 0.3 on the first frame
  expectAngles(angles(), {30 + 10 * k, 0, 0});
  target->setPosition({-3, 0, 9});
  world.runFrame();
  EXPECT_EQ(position(), glm::vec3(-3, 14, -11)) << "no lag";
}

TEST_F(CameraTest, TheEndViewEasesPositionAndAnglesAsPlainNumbers) {
  world.runFrame();
  controller->ChangeCamera();
  const glm::vec3 from = position();
  const float fromYaw = angles().y;
  world.runFrame();
  // The first frame after the switch takes the same fraction, 0.04. From (2, 14, -15) towards (2,
  // 6, 13) that is a move of (0, -0.32, 1.12), and the yaw goes from 0 to 7.2.
  const float k = 8 * 0.3f / 60;
  const glm::vec3 goal = glm::vec3(2, 0, 5) + glm::vec3(0, 6, 8);
  EXPECT_LT(glm::distance(position(), from + (goal - from) * k), 1e-4f);
  EXPECT_NEAR(angles().y, fromYaw + (180 - fromYaw) * k, 2e-3f) << "the yaw climbs from 0, not the short way round";
}

// 10 × 0.3 × 1/3 gives a fraction of 1, which closes the whole gap in one frame. That lets the
// position be compared exactly instead of within a tolerance.
class LongFrames : public CameraTest {
 protected:
  LongFrames() : CameraTest(3) { controller->smoothing = 10; }  // 3 × a third of a second: one step lands
};

TEST_F(LongFrames, AFrameLongEnoughLandsExactlyOnTheView) {
  world.runFrames(3);  // landed, then set to the same view again
  expectAngles(angles(), {40, 0, 0});
  controller->ChangeCamera();
  world.runFrame();
  EXPECT_EQ(position(), glm::vec3(2, 6, 13));
  expectAngles(angles(), {20, 180, 0});
}

// Easing scales with the game time step, which is zero here, while the follow position is set
// outright from the target and needs no time. After ChangeCamera the position eases too, so it
// stops as well.
TEST_F(CameraTest, WithGameTimeStoppedOnlyTheHardFollowMoves) {
  world.runFrame();
  world.engine.time().timeScale = 0;
  const glm::vec3 held = angles();
  target->setPosition({6, 0, 6});
  world.runFrames(5);
  EXPECT_EQ(position(), glm::vec3(6, 14, -14));
  expectAngles(angles(), held);
  controller->ChangeCamera();
  world.runFrames(5);
  EXPECT_EQ(position(), glm::vec3(6, 14, -14)) << "the end view waits for game time";
}

TEST_F(CameraTest, TheFieldOfViewKeepsTheWidthOfANineBySixteenScreen) {
  auto& scaler = controller->object().addComponent<FOVScaler>();
  scaler.updateInEditor = true;
  struct Row {
    int width, height;
    float fov;
  };
  // Keeping the width means tan(fov / 2) grows as the screen narrows. 1080 × 2160 is 1.125 times
  // taller than 9:16, so tan(30°) × 1.125 = 0.65, or 66 degrees. The wider 1536 × 2048 keeps the
  // base angle.
  const Row rows[] = {{1080, 1920, 59.99999f}, {1536, 2048, 59.99999f}, {1080, 2160, 66.0f}, {1080, 2340, 70.3f}};
  for (const Row& row : rows) {
    camera->setPixelSize(row.width, row.height);
    world.runFrame();
    EXPECT_NEAR(camera->fieldOfView, row.fov, row.fov == 59.99999f ? 1e-4f : 0.1f) << row.width << " × " << row.height;
  }

  scaler.isVirtualCamera = true;
  camera->fieldOfView = 45;
  world.runFrames(2);
  EXPECT_EQ(camera->fieldOfView, 45.0f) << "a virtual camera is left alone";
}

}  // namespace
}  // namespace effects
