// The mover's own scene (pileup --scene mover): found by name, loads cleanly, walks and jumps.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/data/DataFile.h"
#include "engine/ui/UiSystem.h"
#include "player/JoystickMovement.h"
#include "player/MoverButtons.h"
#include "tests/support/GameWorld.h"

TEST(MoverScene, IsFoundByNameInAnyCaseAndItsMoverWalksAndJumps) {
  testing_support::GameWorld world;
  engine::ui::UiSystem ui{world.engine};
  world.useGameAssets();
  // A name that matches nothing gives an empty path, which is how a caller tells that there is no
  // such scene.
  EXPECT_TRUE(app::findSceneFile(app::defaultAssetsDir(), "no such scene").empty());
  const std::string file = app::findSceneFile(app::defaultAssetsDir(), "MOVER");
  ASSERT_FALSE(file.empty());

  // Opened before the load, so a warning or worse from loading or from the first half second fails
  // the test.
  engine::LogCapture log;
  world.engine.addScene(0, "mover", engine::sceneFromFile(file));
  ASSERT_TRUE(world.engine.loadSceneNow(0));
  world.runSeconds(0.5);
  for (const engine::LogEntry& e : log.entries()) EXPECT_LT(e.level, engine::LogLevel::Warning) << e.message;

  player::JoystickMovement* mover = player::JoystickMovement::scr;
  ASSERT_NE(nullptr, mover);
  // Taken after half a second of play; start.y also serves as the ground height in the jump
  // checks.
  const glm::vec3 start = mover->transform().position();
  world.engine.input().stickOverride = glm::vec2(0, 1);
  world.runSeconds(0.5);
  // More than 2 units in 0.5 s asks for an average speed above 4 units a second along +z.
  EXPECT_GT(mover->transform().position().z - start.z, 2.0f);
  EXPECT_TRUE(mover->isMoving);

  // The stick is still pushed, so this is a jump while walking, and only heights are compared from
  // here on.
  mover->object().getComponent<player::MoverButtons>()->Jump();
  world.runSeconds(0.2);
  EXPECT_GT(mover->transform().position().y, start.y + 0.5f) << "in the air";
  world.runSeconds(1.0);
  EXPECT_NEAR(start.y, mover->transform().position().y, 0.1f) << "and back on the ground";
}
