// The shipped levels' roads are well formed: every used lane has straight path points along X or
// Z, a spawn and an end point, and the ground under them is on the ground layer.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/GameWorld.h"
#include "traffic/RoadManager.h"

namespace traffic {
namespace {

TEST(LevelRoads, EveryLevelHasWellFormedLanesOnGround) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("Level " + std::to_string(n));
    testing_support::GameWorld world(50);
    world.useGameAssets();
    engine::TemplateRef level = engine::Resources::global().loadTemplate("Levels/Level " + std::to_string(n));
    ASSERT_TRUE(level);
    engine::SceneObject* root = world.engine.instantiate(*level);
    ASSERT_TRUE(root);
    world.runFrame();
    RoadManager* manager = root->getComponentInChildren<RoadManager>();
    ASSERT_TRUE(manager);
    ASSERT_FALSE(manager->roads.empty());
    EXPECT_EQ(manager->roads.size() > 1, n >= 4) << "the crossing road comes with level 4";
    for (const RoadManager::Road& road : manager->roads) {
      ASSERT_TRUE(road.roadScript);
      for (int lane = 0; lane < 4; ++lane) {
        if (!road.usesLane(lane)) continue;
        ASSERT_LT(lane, static_cast<int>(road.roadScript->lanes.size()));
        const RoadScript::Lane& l = road.roadScript->lanes[static_cast<std::size_t>(lane)];
        ASSERT_GE(l.carPath.size(), 2u);
        ASSERT_TRUE(l.spawnP && l.endP);
        const glm::vec3 start = l.spawnP->position();
        for (engine::Transform* p : l.carPath) {
          const glm::vec3 d = p->position() - start;
          EXPECT_TRUE(std::abs(d.x) < 0.01f || std::abs(d.z) < 0.01f) << "a lane runs along X or Z";
          EXPECT_NEAR(p->position().y, 0, 0.01f);
        }
      }
    }
    engine::BoxCollider* ground = nullptr;
    for (engine::Transform* child : root->transform().children())
      if (child->object().layer() == engine::Layers::fromName("Ground"))
        ground = child->object().getComponent<engine::BoxCollider>();
    ASSERT_TRUE(ground) << "a ground collider on the Ground layer";
    EXPECT_NEAR(ground->transform().position().y + ground->size().y / 2, 0, 1e-4) << "its top is the street";
  }
}

}  // namespace
}  // namespace traffic
