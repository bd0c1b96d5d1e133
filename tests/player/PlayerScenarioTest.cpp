// The player's loop in the real game, headless: PLAY, walk to an object, take it, carry it onto the
// road and let go; a car runs into it, it breaks and the car crashes; it is whole again 5 s later.
// Then the character stands in the lane until the cars have hit it enough and the level is lost.
// The finger is steered each frame towards where the scene has things, so the story holds however
// the level lays out its objects and lanes.
#include <functional>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "StandardAssets/SA.h"
#include "StandardAssets/SaveDataFile.h"
#include "app/GameServices.h"
#include "app/InputScript.h"
#include "engine/data/Resources.h"
#include "engine/core/Random.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "tests/StandardAssets/ShellWorld.h"
#include "traffic/RoadScript.h"

namespace player {
namespace {

using StandardAssets::SA;

class PlayerScenario : public ::testing::Test, public testing_support::ShellWorld {
 public:
  std::unique_ptr<app::GameServices> services = app::installGameServices(engine);
  app::InputScript script;
  long frame = 0;

  void step() {
    ++frame;
    engine.input().beginFrame();
    script.apply(frame, engine.input());
    engine.frame(frameStep());
  }
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      step();
      if (done()) return true;
    }
    return false;
  }
  size_t count(const char* event) { return events(event).size(); }

  glm::vec3 at() const { return PlayerController::scr->transform().position(); }
  // Walks towards a point of the ground until within `near` of it, then lets the finger go.
  bool walkTo(glm::vec2 xz, float near = 0.3f, bool lift = true, double seconds = 8) {
    auto& in = engine.input();
    bool arrived = runUntil([&] {
      glm::vec2 d = xz - glm::vec2(at().x, at().z);
      if (glm::length(d) < near) return true;
      in.stickOverride = glm::normalize(d);
      in.pointer.held = true;
      return false;
    }, seconds);
    if (lift) liftFinger();
    return arrived;
  }
  void liftFinger() {
    engine.input().stickOverride.reset();
    engine.input().beginFrame();
    engine.input().releasePointer();
    ++frame;
    engine.frame(frameStep());
  }
};

TEST_F(PlayerScenario, CarryAnObjectOntoTheRoadWatchACarBreakItThenStandInTheLaneUntilTheLevelIsLost) {
  engine::Random::seed(1);
  // The first level after the tutorial, which leads a player through its own steps.
  std::string error;
  ASSERT_TRUE(StandardAssets::writeSaveFile(data.path() / "save.data", {false, 1, 0, 0}, error)) << error;
  bootIntoGame();
  runSeconds(1.0);  // the fade and the menu's popups
  ASSERT_TRUE(script.parse(R"({"frame": 1, "tap": [360, 900]})", error)) << error;  // PLAY
  runUntil([] { return SA::IsGame(); }, 1);
  ASSERT_TRUE(SA::IsGame());
  ASSERT_NE(PlayerController::scr, nullptr);

  // The object nearest the character, and the first lane of the first road. A level that places
  // no objects yet gets a box beside the road, in front of the character.
  std::vector<ObjectScript*> objects;
  for (engine::SceneObject* root : engine.roots()) root->getComponentsInChildren(objects);
  if (objects.empty()) {
    auto box = engine::Resources::global().loadTemplate("Objects/Box");
    ASSERT_TRUE(box);
    engine.instantiate(*box, at() + glm::vec3(3, -at().y, 1), glm::quat(1, 0, 0, 0));
    runSeconds(0.1);
    for (engine::SceneObject* root : engine.roots()) root->getComponentsInChildren(objects);
  }
  ASSERT_FALSE(objects.empty());
  ObjectScript* object = objects.front();
  for (ObjectScript* o : objects)
    if (glm::distance(o->transform().position(), at()) < glm::distance(object->transform().position(), at())) object = o;
  const glm::vec3 start = object->transform().position();
  const glm::quat startRot = object->transform().rotation();
  std::vector<traffic::RoadScript*> roads;
  for (engine::SceneObject* root : engine.roots()) root->getComponentsInChildren(roads);
  ASSERT_FALSE(roads.empty());
  const float laneZ = roads.front()->lanes.front().carPath.front()->position().z;

  // One stroke of the finger: into the object, then on into the lane, where it lifts.
  ASSERT_TRUE(walkTo({start.x, start.z}, 0.6f, false)) << "walked to " << object->object().name();
  ASSERT_TRUE(object->isAtHand) << "taken on the way in";
  EXPECT_EQ(events("object_taken").back()["object"], object->object().name());

  ASSERT_TRUE(walkTo({at().x, laneZ}, 0.15f));
  ASSERT_TRUE(object->isPlaced) << "the finger lifted: put down in the lane";
  const auto dropped = events("object_dropped").back();
  EXPECT_EQ(dropped["pos"][1], 0.0);
  EXPECT_NEAR(dropped["pos"][2].get<float>(), laneZ, 0.4f);

  // Off the road, and wait for the traffic. A moment's pause first, as a finger takes: a character
  // still walking when the volume of the object it has just put down meets it takes it again.
  runSeconds(0.2);
  ASSERT_TRUE(walkTo({at().x, laneZ - 5}, 0.3f));
  ASSERT_TRUE(runUntil([&] { return object->isBroken; }, 15)) << "a car ran into it";
  const auto broken = events("object_broken").back();
  const std::string car = broken["car"];
  EXPECT_FALSE(car.empty());
  bool crashed = false;
  for (const auto& c : events("car_crashed")) crashed = crashed || (c["car"] == car && c["frame"] == broken["frame"]);
  EXPECT_TRUE(crashed) << car << " crashes as the object breaks";

  const double brokenAt = broken["t"].get<double>();
  ASSERT_TRUE(runUntil([&] { return !object->isBroken; }, 6));
  EXPECT_NEAR(events("object_restored").back()["t"].get<double>() - brokenAt, 5.0, 0.05);
  EXPECT_LT(glm::distance(object->transform().position(), start), 1e-4f) << "whole again where the level put it";
  EXPECT_GT(std::abs(glm::dot(object->transform().rotation(), startRot)), 1 - 1e-6f);

  // In front of the cars until the health runs out: back into the lane after every throw.
  for (int attempt = 0; attempt < 12 && PlayerController::scr->currentHealth > 0; ++attempt) {
    walkTo({0, laneZ}, 0.4f, true, 4);
    const size_t hits = count("player_hit");
    runUntil([&] { return count("player_hit") > hits; }, 12);
    runSeconds(0.6);  // the arc
  }
  const auto hits = events("player_hit");
  ASSERT_GE(hits.size(), 4u);
  EXPECT_LE(hits.back()["health"].get<float>(), 0.0f);
  EXPECT_EQ(count("player_died"), 1u);
  ASSERT_EQ(count("game_ended"), 1u);
  EXPECT_EQ(events("game_ended")[0]["win"], false);
  EXPECT_TRUE(runUntil([&] {
    for (const auto& p : events("panel"))
      if (p["type"] == "lose" && p["on"] == true) return true;
    return false;
  }, 2)) << "the lose panel opens";
}

}  // namespace
}  // namespace player
