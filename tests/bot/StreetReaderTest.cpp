// What the bot sees of the level's objects stays true from frame to frame while the level changes
// under it: objects added, switched off, destroyed, or carried off and put down elsewhere.
#include <algorithm>

#include <gtest/gtest.h>

#include "bot/StreetReader.h"
#include "level/LevelSpawnManager.h"
#include "player/ObjectScript.h"
#include "tests/support/TestWorld.h"

namespace bot {
namespace {

struct LevelFixture : testing::Test {
  testing_support::TestWorld world;
  engine::Engine& engine = world.engine;
  engine::SceneObject& level = engine.createObject("Level");
  engine::SceneObject& props = engine.createObject("Props", &level.transform());
  StreetReader reader;
  StreetView view;

  LevelFixture() { level::LevelSpawnManager::currentLevel = &level; }
  ~LevelFixture() override { level::LevelSpawnManager::currentLevel = nullptr; }

  engine::SceneObject& addObject(const char* name, engine::SceneObject& parent, float x) {
    engine::SceneObject& o = engine.createObject(name, &parent.transform());
    o.transform().setPosition({x, 0.0f, 0.0f});
    o.addComponent<player::ObjectScript>();
    return o;
  }
  std::vector<float> seen() {
    reader.read(engine, view);
    std::vector<float> xs;
    for (const ObjectView& o : view.objects) xs.push_back(o.pos.x);
    return xs;
  }
};

TEST_F(LevelFixture, SeesTheLevelsObjectsAsTheyAreNowInTreeOrder) {
  addObject("Box", props, 1);
  engine::SceneObject& barrel = addObject("Barrel", props, 2);
  EXPECT_EQ(seen(), (std::vector<float>{1, 2}));

  addObject("Bench", level, 3);  // a new object in the tree
  EXPECT_EQ(seen(), (std::vector<float>{1, 2, 3}));

  engine::SceneObject& plain = engine.createObject("Crate", &props.transform());
  plain.transform().setPosition({4.0f, 0.0f, 0.0f});
  EXPECT_EQ(seen(), (std::vector<float>{1, 2, 3}));
  plain.addComponent<player::ObjectScript>();  // made carryable where it stands
  EXPECT_EQ(seen(), (std::vector<float>{1, 2, 4, 3}));

  props.setActive(false);
  EXPECT_EQ(seen(), (std::vector<float>{3}));
  props.setActive(true);
  barrel.transform().setPosition({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(seen(), (std::vector<float>{1, 5, 4, 3}));

  engine.destroy(barrel);  // gone from the view at once, and freed at the end of the frame
  EXPECT_EQ(seen(), (std::vector<float>{1, 5, 4, 3}));
  world.runFrame();
  EXPECT_EQ(seen(), (std::vector<float>{1, 4, 3}));

  plain.transform().setParent(nullptr, true);  // put down out of the level: seen at the scene's root
  EXPECT_EQ(seen(), (std::vector<float>{1, 3, 4}));
}

}  // namespace
}  // namespace bot
