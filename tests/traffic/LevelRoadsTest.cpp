// The shipped levels' roads are well formed: every used lane has straight path points along X or
// Z on the street's ground, a spawn and an end point. A lane that opens later shows its cones until
// then, and one open from the start shows none (they would vanish on the first frame). The road
// after the first is the first of the later roads to open, since the new-road prompt leads there.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "level/LevelController.h"
#include "tests/support/GameWorld.h"
#include "traffic/RoadManager.h"

namespace traffic {
namespace {

TEST(LevelRoads, EveryLevelHasCarsAndWellFormedLanes) {
  testing_support::GameWorld world(50);
  world.useGameAssets();
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("Level " + std::to_string(n));
    engine::SceneObject* root = world.instantiateLevel(n);
    ASSERT_TRUE(root);
    RoadManager* manager = root->getComponentInChildren<RoadManager>();
    ASSERT_TRUE(manager);
    ASSERT_FALSE(manager->roads.empty());
    EXPECT_GE(manager->carPrefabs.size(), 4u);
    for (const engine::TemplateRef& car : manager->carPrefabs) EXPECT_TRUE(car);
    auto* goal = root->getComponentInChildren<level::LevelController>();
    ASSERT_TRUE(goal);
    EXPECT_GT(goal->neededCrashPoint, 0);
    const auto& roads = manager->roads;
    if (roads.front().stopSpawnAfterNewRoad) {
      EXPECT_TRUE(roads.front().useSecondLane) << "a road that stops has two lanes";
    }
    for (size_t k = 2; k < roads.size(); ++k)
      EXPECT_LE(roads[1].firstLaneInfo.activatePercent, roads[k].firstLaneInfo.activatePercent) << "road " << k;
    for (const RoadManager::Road& road : roads) {
      ASSERT_TRUE(road.roadScript);
      for (int lane = 0; lane < 4; ++lane) {
        if (!road.usesLane(lane)) continue;
        ASSERT_LT(lane, static_cast<int>(road.roadScript->lanes.size()));
        const RoadScript::Lane& l = road.roadScript->lanes[static_cast<std::size_t>(lane)];
        ASSERT_GE(l.carPath.size(), 2u);
        ASSERT_TRUE(l.spawnP && l.endP);
        const bool later = road.laneInfo(lane).activatePercent > 0;
        for (engine::SceneObject* wall : l.walls)
          EXPECT_EQ(wall->activeSelf(), later) << "the cones of lane " << lane << " of " << road.roadScript->object().name();
        const glm::vec3 start = l.spawnP->position();
        for (engine::Transform* p : l.carPath) {
          const glm::vec3 d = p->position() - start;
          EXPECT_TRUE(std::abs(d.x) < 0.01f || std::abs(d.z) < 0.01f) << "a lane runs along X or Z";
          EXPECT_NEAR(p->position().y, 0, 0.01f);
        }
      }
    }
  }
}

}  // namespace
}  // namespace traffic
