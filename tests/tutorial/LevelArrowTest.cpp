// A level whose later road opens during play needs its own arrow to point there: without one the
// prompt shows the line alone and nothing leads the character to the road.
#include <gtest/gtest.h>

#include "tests/support/GameWorld.h"
#include "traffic/RoadManager.h"
#include "tutorial/TutorialArrow.h"

namespace tutorial {
namespace {

TEST(LevelArrow, EveryLevelWithALaterRoadHoldsAnArrow) {
  testing_support::GameWorld world(50);
  world.useGameAssets();
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("Level " + std::to_string(n));
    engine::SceneObject* root = world.instantiateLevel(n);
    ASSERT_TRUE(root);
    auto* manager = root->getComponentInChildren<traffic::RoadManager>();
    ASSERT_TRUE(manager);
    if (manager->roads.size() > 1) {
      EXPECT_TRUE(root->getComponentInChildren<TutorialArrow>());
    }
  }
}

}  // namespace
}  // namespace tutorial
