// Which level template a saved level spawns, and the numbers the level events report.
#include "level/LevelSpawnManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Template.h"
#include "level/LevelController.h"
#include "StandardAssets/SA.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace level {
namespace {

using StandardAssets::SA;

// The outcome of one spawn, copied out because the world that made it is gone when spawnFor
// returns.
struct Spawned {
  std::int32_t levelNumber, levelName, loops;
  std::string object;  // name of the spawned root, empty when nothing was spawned
};

// A game scene reduced to its spawner, with the real level templates.
Spawned spawnFor(std::int32_t savedLevel, std::vector<std::int32_t> tutorialLevels, int levelCount = 10,
                 std::function<void(LevelSpawnManager&)> tune = {}) {
  // A new world for every call, so no spawner or level is carried over from an earlier row. The
  // save record is global and is replaced as well.
  testing_support::ShellWorld world;
  SA::SaveData = std::make_unique<StandardAssets::SaveData>();
  SA::SaveData->level = savedLevel;
  LevelSpawnManager& spawner = world.engine.createObject("Level Spawner").addComponent<LevelSpawnManager>();
  spawner.levelCount = levelCount;
  spawner.tutorialLevels = std::move(tutorialLevels);
  // Runs after the plain settings and before the first frame, so it can override any of them while
  // the spawner has not yet acted.
  if (tune) tune(spawner);
  world.runFrames(2);
  Spawned s{spawner.levelNumber, spawner.levelName, spawner.loops, {}};
  if (LevelSpawnManager::currentLevel) s.object = LevelSpawnManager::currentLevel->name();
  return s;
}

// With 10 templates and tutorials 1 and 2, the first ten levels play 1 to 10. After that eight
// templates are left, 3 to 10: saved level 10 plays 3, level 17 plays 10, and level 18 is back at
// 3 with loops at 2.
TEST(LevelSpawn, PlaysTheTemplatesInOrderThenLoopsOverTheNonTutorialOnes) {
  struct Row {
    std::int32_t level;
    std::int32_t levelNumber, templateNumber, loops;
  };
  const Row rows[] = {{0, 1, 1, 0}, {4, 5, 5, 0}, {9, 10, 10, 0}, {10, 11, 3, 1},
                      {17, 18, 10, 1}, {18, 19, 3, 2}, {25, 26, 10, 2}};
  for (const Row& r : rows) {
    Spawned s = spawnFor(r.level, {1, 2});
    EXPECT_EQ(r.levelNumber, s.levelNumber) << "level " << r.level;
    EXPECT_EQ(r.templateNumber, s.levelName) << "level " << r.level;
    EXPECT_EQ(r.loops, s.loops) << "level " << r.level;
    EXPECT_EQ("Level " + std::to_string(r.templateNumber), s.object) << "level " << r.level;
  }
}

TEST(LevelSpawn, ATutorialEntryThatIsNoTemplateStillCountsInTheLoop) {
  // [1, 2, 0]: the 0 removes nothing but shifts the cycle one place back.
  EXPECT_EQ(10, spawnFor(10, {1, 2, 0}).levelName);
  // The numbers fit the level minus the entry count, taken modulo the eight templates left: (10 -
  // 3) % 8 = 7 is the last of them, 10, and (11 - 3) % 8 = 0 is the first, 3.
  EXPECT_EQ(3, spawnFor(11, {1, 2, 0}).levelName);
  EXPECT_EQ(1, spawnFor(11, {1, 2, 0}).loops);
}

// With only level 1 left out the cycle has nine templates, 2 to 10: saved level 10 starts it, 18
// ends it and 19 starts it again.
TEST(LevelSpawn, TheShippedGameSceneLoopsWithoutTheFirstLevel) {
  EXPECT_EQ(2, spawnFor(10, {1}).levelName);
  EXPECT_EQ(10, spawnFor(18, {1}).levelName);
  EXPECT_EQ(2, spawnFor(19, {1}).levelName);
}

// TemplateNumber and the running spawner must agree, or the preload would read a level other than
// the one about to be played. The rows add the edge cases: a negative level, a tutorial entry of
// 0, a single template that is itself a tutorial, and a count of 0.
TEST(LevelSpawn, ThePreloadWorksOutTheTemplateTheSpawnPlays) {
  struct Row {
    std::int32_t level;
    std::vector<std::int32_t> tutorials;
    int levelCount;
  };
  const Row rows[] = {{-3, {1}, 10}, {0, {1}, 10}, {9, {1}, 10},  {10, {1}, 10}, {27, {1}, 10},
                      {10, {1, 2, 0}, 10}, {11, {1, 2, 0}, 10}, {4, {}, 3}, {5, {1}, 1}, {2, {}, 0}};
  for (const Row& r : rows) {
    Spawned s = spawnFor(r.level, r.tutorials, r.levelCount);
    EXPECT_EQ(s.levelName, LevelSpawnManager::TemplateNumber(r.level, r.levelCount, r.tutorials))
        << "level " << r.level << ", " << r.levelCount << " templates";
  }
}

TEST(LevelSpawn, PreloadReadsTheSavedLevelsTemplateIntoTheStore) {
  testing_support::TempFolder root;
  std::filesystem::create_directories(root / "Levels");
  std::ofstream(root / "Levels" / "Level 3.json") << R"({"objects": [{"name": "Third"}]})";
  testing_support::ShellWorld world(root.path().string());
  SA::SaveData = std::make_unique<StandardAssets::SaveData>();
  SA::SaveData->level = 2;
  // The preload works from the scene's template, before any spawner is alive, and so takes the
  // level count from the component stored in it.
  engine::Template scene;
  scene.createObject("Level Spawner").addComponent<LevelSpawnManager>().levelCount = 10;
  LevelSpawnManager::PreloadLevel(scene);
  // With the file gone, the spawn can only succeed from the store. Saved level 2 means template 3,
  // whose root is named "Third".
  std::filesystem::remove(root / "Levels" / "Level 3.json");
  LevelSpawnManager& spawner = world.engine.createObject("Level Spawner").addComponent<LevelSpawnManager>();
  spawner.levelCount = 10;
  world.runFrames(2);
  ASSERT_NE(LevelSpawnManager::currentLevel, nullptr);
  EXPECT_EQ(LevelSpawnManager::currentLevel->name(), "Third");
}

TEST(LevelSpawn, TracesTheSpawnAndPublishesTheLevelGoal) {
  testing_support::ShellWorld world;
  SA::SaveData = std::make_unique<StandardAssets::SaveData>();
  SA::SaveData->level = 2;
  LevelSpawnManager& spawner = world.engine.createObject("Level Spawner").addComponent<LevelSpawnManager>();
  spawner.levelCount = 10;
  world.runFrames(2);
  auto spawned = world.events("level_spawned");
  ASSERT_EQ(1u, spawned.size());
  EXPECT_EQ(3, spawned[0]["levelNumber"]);
  EXPECT_EQ(3, spawned[0]["levelName"]);
  EXPECT_EQ(0, spawned[0]["loops"]);
  ASSERT_NE(nullptr, LevelController::scr);
  EXPECT_GT(LevelController::scr->neededCrashPoint, 0);

  // The static pointers must be cleared with the spawner, or the next scene would find them
  // pointing at destroyed objects.
  world.engine.destroy(spawner.object());
  world.runFrame();
  EXPECT_EQ(nullptr, LevelSpawnManager::currentLevel);
  EXPECT_EQ(nullptr, LevelSpawnManager::scr);
}

TEST(LevelSpawn, OverridesAndSwitches) {
  auto override = [](LevelSpawnManager& m) {
    m.openThis = true;
    m.openThisLevel = engine::Resources::global().loadTemplate("Levels/Level 7");
  };
  // The template given by hand replaces only what is spawned: saved level 3 still reports number
  // 4.
  Spawned o = spawnFor(3, {}, 10, override);
  EXPECT_EQ("Level 7", o.object);
  EXPECT_EQ(4, o.levelNumber) << "the number still follows the save";
  EXPECT_EQ(0, o.levelName) << "the template number keeps its value";

  // Saved level 12 is in the first loop over templates 3 to 10, so loops is 1 although nothing is
  // spawned.
  Spawned off = spawnFor(12, {1, 2}, 10, [](LevelSpawnManager& m) { m.spawn = false; });
  EXPECT_EQ("", off.object);
  EXPECT_EQ(13, off.levelNumber);
  EXPECT_EQ(1, off.loops) << "the values are computed all the same";

  Spawned raised = spawnFor(0, {}, 0);
  EXPECT_EQ("Level 1", raised.object) << "a level count below 1 counts as 1";
}

TEST(LevelSpawn, ImpossibleValuesAreLoggedNotFatal) {
  // Saved level 5 is past the three templates, and all three are tutorials, so none is left to
  // loop over and nothing is spawned.
  Spawned allTutorial = spawnFor(5, {1, 2, 3}, 3);
  EXPECT_EQ("", allTutorial.object);
  // A negative save plays the first level.
  Spawned negative = spawnFor(-4, {});
  EXPECT_EQ("Level 1", negative.object);
  Spawned missing = spawnFor(11, {}, 12);  // there is no "Levels/Level 12"
  EXPECT_EQ("", missing.object);
}

}  // namespace
}  // namespace level
