// The won level's ending staged once, whichever comes first of a full bar and a death.
#include <gtest/gtest.h>

#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SA.h"
#include "effects/CameraController.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "level/LevelController.h"
#include "tests/engine/data/TempFolder.h"
#include "tests/player/PlayerWorld.h"

namespace level {
namespace {

using StandardAssets::SA;

// A player world with a level goal of 40 crash points and a camera that follows the player. Each
// test calls CallEndGame itself instead of filling the bar.
class EndGame : public player::PlayerWorld {
 protected:
  EndGame() {
    StandardAssets::setPersistentDataPath(data.path().string());
    goal = build(R"({"name": "Level", "components": [{"type": "LevelController", "neededCrashPoint": 40}]})")
               ->getComponent<LevelController>();
    camera = build(R"({"name": "Camera", "components": [
        {"type": "Camera"},
        {"type": "CameraController", "followOffset": [0, 13, -19], "followRot": [30, 0, 0],
         "endGameOffset": [0, 3.5, -8], "endGameRot": [12, 0, 0]}]})");
    // The camera template names no target, so it is wired here, before play() starts the
    // components.
    camera->getComponent<effects::CameraController>()->target = &player->transform();
    play();
    runFrames(2);
  }
  // The path is shared by the whole process. This body runs before the member folder is destroyed,
  // so no later test is left pointing at a deleted folder.
  ~EndGame() override { StandardAssets::setPersistentDataPath({}); }

  void die() {
    player->UpdateHp(-player->totalHealth);
    runFrames(1);
  }
  void checkStaged() {
    // Read before the four seconds below: with the collider off, a character still under gravity
    // would sink visibly in that time.
    const float standing = position().y;
    EXPECT_EQ(1u, events("end_game_staged").size());
    EXPECT_FALSE(player::PlayerControllerPeer::canMove(*player));
    EXPECT_FALSE(player->playerCollider->enabled());
    EXPECT_TRUE(engine::approxEqual(player->meshes[0]->transform().eulerAngles(), {0, 180, 0}));
    EXPECT_FALSE(player->healthbar->activeSelf());
    EXPECT_TRUE(anim().getBool("Win"));
    runSeconds(4);
    // The follow view differs from the end view by 13 - 3.5 = 9.5 in height and 19 - 8 = 11 in
    // depth, so a camera that never left it would miss by about 14.5.
    EXPECT_LT(glm::distance(camera->transform().position(), position() + glm::vec3(0, 3.5f, -8)), 0.2f)
        << "the camera glides to its end view";
    EXPECT_NEAR(position().y, standing, 0.01f) << "the character, its collider off, stays where it stood";
  }

  testing_support::TempFolder data;
  LevelController* goal = nullptr;
  engine::SceneObject* camera = nullptr;
};

TEST_F(EndGame, AWinStagesTheEndOnceAndALaterDeathChangesNothing) {
  goal->CallEndGame();
  goal->CallEndGame();
  die();
  goal->CallEndGame();
  checkStaged();
  auto ended = events("game_ended");
  ASSERT_EQ(1u, ended.size());
  EXPECT_EQ(true, ended[0]["win"]);
  // Three calls to CallEndGame still count as one win.
  EXPECT_EQ(1, SA::GetLevel());
}

TEST_F(EndGame, AfterADeathAFullBarStillStagesTheCharacterAndCameraButTheLevelStaysLost) {
  die();
  goal->CallEndGame();
  goal->CallEndGame();
  checkStaged();
  auto ended = events("game_ended");
  ASSERT_EQ(1u, ended.size());
  // The death came first and fixed the result, so the later full bar adds no second game_ended
  // event and no level.
  EXPECT_EQ(false, ended[0]["win"]);
  EXPECT_EQ(0, SA::GetLevel());
}

}  // namespace
}  // namespace level
