/*
 * Walks the character while a camera stands off to one side, and checks that the health bar's
 * forward points at that camera.
 */
#include "effects/CameraController.h"
#include "player/HealthBarController.h"
#include "tests/player/PlayerWorld.h"

namespace player {
namespace {

TEST_F(PlayerWorld, TheHealthBarTurnsItsForwardToTheCameraWhereverTheCharacterFaces) {
  engine::SceneObject& cam = engine.createObject("Camera");
  cam.transform().setPosition({4, 12, -18});
  cam.addComponent<effects::CameraController>();
  player->healthbar->addComponent<HealthBarController>();
  play();
  stick({-1, 0.4f});
  runSeconds(0.5f);
  const glm::vec3 bar = player->healthbar->transform().position();
  // For unit vectors a dot product above 0.9999 means an angle below one degree.
  EXPECT_GT(glm::dot(player->healthbar->transform().forward(), glm::normalize(cam.transform().position() - bar)), 0.9999f);
  EXPECT_LT(glm::dot(player->transform().forward(), player->healthbar->transform().forward()), 0.9f) << "not the character's facing";
}

}  // namespace
}  // namespace player
