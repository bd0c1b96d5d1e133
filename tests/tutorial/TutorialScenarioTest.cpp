// The tutorial level played through in the real game, headless, with an input script written as a
// new player plays it: PLAY, walk into the box and carry it to the glowing square, lift the finger,
// walk to the footprints and watch a car crash into the box, walk in front of the stopped car and
// get hit and step off the road; then carry the near side's objects into the lane until the bar is
// full, and NEXT. The script is written by WriteTutorialScriptTest.cpp.
#include <gtest/gtest.h>

#include "StandardAssets/SA.h"
#include "StandardAssets/SaveDataFile.h"
#include "app/AppOptions.h"
#include "app/GameServices.h"
#include "app/HeadlessRun.h"
#include "engine/core/Random.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace tutorial {
namespace {

class TutorialScenario : public ::testing::Test, public testing_support::ShellWorld {
 public:
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& e : events("tutorial_text"))
      out.push_back(e["text"].get<std::string>() + (e["indicator"].get<bool>() ? " (pointer)" : ""));
    return out;
  }
  std::vector<std::string> steps() {
    std::vector<std::string> out;
    for (const auto& e : events("tutorial_step")) out.push_back(e["step"]);
    return out;
  }
};

TEST_F(TutorialScenario, ANewPlayerWalksThroughEveryStepAndWinsTheLevel) {
  auto services = app::installGameServices(engine);
  addGameScenes();
  engine::Random::seed(1);
  app::AppOptions options;
  options.headless = true;
  options.inputFile = "tests/tutorial/TutorialPlay.jsonl";
  options.frames = 2100;
  options.dataDir = data.path().string();
  ASSERT_EQ(0, app::runHeadless(options, engine));

  EXPECT_EQ((std::vector<std::string>{"TAKE THE OBJECT", "GO TO THE AREA", "DROP THE OBJECT", "STEP ASIDE AND WATCH",
                                      "FILL THE BAR (pointer)", " (pointer)", "STAND IN FRONT OF THE CAR", "",
                                      "AVOID THE CARS (pointer)", " (pointer)"}),
            texts());
  EXPECT_EQ((std::vector<std::string>{"takeTheBox", "dropTheBox", "goToTheSide", "waitForCarCrash", "barHighlight",
                                      "goToTheFrontOfTheCar", "waitForCarHitPlayer", "showHp", "healthHighlight"}),
            steps());
  ASSERT_FALSE(events("player_hit").empty());
  EXPECT_EQ(events("car_crashed")[0]["car"], events("player_hit")[0]["car"])
      << "the first hit comes from the stopped car, the one that ran into the box";

  ASSERT_EQ(1u, events("end_game_staged").size());
  ASSERT_EQ(1u, events("game_ended").size());
  EXPECT_EQ(true, events("game_ended")[0]["win"]);
  EXPECT_EQ(1, StandardAssets::readSaveFile(data / "save.data").data.level);
  auto spawned = events("level_spawned");
  ASSERT_EQ(2u, spawned.size());
  EXPECT_EQ(1, spawned[0]["levelName"]);
  EXPECT_EQ(2, spawned[1]["levelName"]) << "NEXT brings Levels/Level 2";
  EXPECT_NE(nullptr, engine.findObject("Level 2"));
}

}  // namespace
}  // namespace tutorial
