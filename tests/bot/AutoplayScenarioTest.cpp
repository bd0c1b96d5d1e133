// The player bot in the real game, headless, from a fresh save: it taps PLAY, carries objects onto
// the lanes until the level bar is full, taps NEXT, and so wins the first levels in play order,
// acting only through its one finger.
#include <gtest/gtest.h>

#include "app/GameServices.h"
#include "bot/Autoplay.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace bot {
namespace {

constexpr size_t kLevels = 3;
constexpr double kLongest = 240;  // s of game time the three levels may take at most

TEST(AutoplayScenario, FromAFreshSaveTheBotWinsTheFirstLevelsInPlayOrder) {
  testing_support::ShellWorld world;
  auto services = app::installGameServices(world.engine);
  world.addGameScenes();
  ASSERT_TRUE(world.engine.loadSceneNow(0));
  Autoplay autoplay;
  auto& engine = world.engine;
  while (world.events("game_ended").size() < kLevels && engine.time().time < kLongest) {
    engine.input().beginFrame();
    autoplay.act(engine);
    engine.frame(world.frameStep());
    ASSERT_FALSE(engine.input().stickOverride) << "the bot steers with its finger on the joystick, as a person does";
  }

  const auto spawned = world.events("level_spawned");
  const auto started = world.events("game_started");
  const auto ended = world.events("game_ended");
  ASSERT_EQ(ended.size(), kLevels) << "in " << engine.time().time << " s";
  ASSERT_GE(spawned.size(), kLevels);
  ASSERT_EQ(started.size(), kLevels) << "PLAY tapped once a level";
  for (size_t i = 0; i < kLevels; ++i) {
    EXPECT_EQ(spawned[i]["levelNumber"], i + 1);
    EXPECT_EQ(spawned[i]["levelName"], i + 1) << "the first pass plays the templates in order";
    EXPECT_EQ(ended[i]["win"], true) << "level " << i + 1;
    EXPECT_LT(spawned[i]["t"].get<double>(), started[i]["t"].get<double>());
    std::printf("level %zu won in %.1f s of game time\n", i + 1, ended[i]["t"].get<double>() - started[i]["t"].get<double>());
  }
  EXPECT_TRUE(world.events("player_died").empty());
}

}  // namespace
}  // namespace bot
