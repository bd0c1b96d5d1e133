/*
 * Checks the test helper itself: objects built from JSON text, physics stepped by an exact count,
 * and load errors turned into failures of the calling test. A template or layer name has to be
 * registered before text that refers to it is instantiated, so the tests set those up first.
 */
#include "tests/support/GameWorld.h"

#include <gtest/gtest-spi.h>

#include "engine/core/Layers.h"
#include "engine/physics/RigidBody.h"

using testing_support::GameWorld;

TEST(GameWorld, BuildsTemplatesFromTextThroughTheLoaderAndSteps) {
  GameWorld world;
  world.putTemplate("Test/Crate", R"({"name": "Crate", "position": [0, 10, 0],
    "components": [{"type": "RigidBody", "mass": 2}, {"type": "BoxCollider", "size": [1, 1, 1]}]})");
  engine::SceneObject* crate = world.instantiate(R"({"objects": [{"name": "Stack", "children": [
    {"name": "Top", "template": "Test/Crate", "components": [{"type": "RigidBody", "mass": 5}]}]}]})");
  ASSERT_NE(crate, nullptr);
  engine::SceneObject& top = crate->transform().child(0)->object();
  ASSERT_NE(top.getComponent<engine::RigidBody>(), nullptr);

  int steps = 0;
  world.engine.setAfterPhysicsStep([&] { ++steps; });
  world.runFrames(1);  // the first frame wakes and starts
  // Drops whatever the first frame stepped, so the counts below depend only on the calls that
  // follow.
  steps = 0;
  world.stepPhysicsOnce();
  EXPECT_EQ(steps, 1);
  world.stepPhysics(3);
  EXPECT_EQ(steps, 4);
  world.runSeconds(1);
  // One second adds 50 steps to the 4 already counted, which makes a physics step 0.02 s; another
  // step length would change this number.
  EXPECT_EQ(steps, 54);
  EXPECT_LT(top.transform().position().y, 6.0f);  // fell for about a second
}

TEST(GameWorld, ALoadErrorFailsTheTestThatMadeIt) {
  GameWorld world;
  engine::SceneObject* made = nullptr;
  // The macro catches the failure instead of letting it fail this test, and passes only for
  // exactly one non-fatal failure whose message contains the text.
  EXPECT_NONFATAL_FAILURE(made = world.instantiate(R"({"name": "Bad", "components": [{"type": "RigidBody", "mass": "x"}]})"),
                          "inline.json: objects[0] (Bad): components[0] RigidBody: field mass: expected a number");
  EXPECT_EQ(made, nullptr);
  EXPECT_NONFATAL_FAILURE(world.makeTemplate("{"), "inline.json: not valid JSON");
}

TEST(GameWorld, TheGameAssetsBringTheirLayerNames) {
  GameWorld world;
  world.useGameAssets();
  EXPECT_EQ(engine::Layers::fromName("Car"), 9);
  // The layer is given by name here, so this works only after useGameAssets has supplied the
  // names.
  engine::SceneObject* car = world.instantiate(R"({"name": "Car", "layer": "Car"})");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->layer(), 9);
  EXPECT_NE(engine::Resources::global().loadAsset("SettingsData"), nullptr);
}
