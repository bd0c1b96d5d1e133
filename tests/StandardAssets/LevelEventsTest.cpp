// The level events as the two analytics kits receive them.
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "level/LevelSpawnManager.h"
#include "StandardAssets/EventScript.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SaveDataFile.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

using nlohmann::ordered_json;

class LevelEvents : public ::testing::Test, public testing_support::ShellWorld {
 public:
  // Boots into the game with this many levels won (and levels started).
  void bootAt(std::int32_t savedLevel, std::int32_t levelStarts = 0) {
    std::string error;
    ASSERT_TRUE(writeSaveFile(data / "save.data", {false, savedLevel, 0, levelStarts}, error)) << error;
    bootIntoGame();
  }
  // Picks the analytics lines of one kit and one type, in the order they were sent.
  std::vector<ordered_json> linesOf(const std::string& kit, const std::string& type) {
    std::vector<ordered_json> out;
    for (auto& l : analyticsLines())
      if (l["kit"] == kit && l["type"] == type) out.push_back(l);
    return out;
  }
  // The JSON type keeps the order of insertion, so comparing this list checks the order of the
  // parameters as well as their names.
  static std::vector<std::string> keys(const ordered_json& params) {
    std::vector<std::string> out;
    for (const auto& [k, v] : params.items()) out.push_back(k);
    return out;
  }
};

TEST_F(LevelEvents, OneLevelSendsItsStartAndEndInOrderWithTheRealTimePlayed) {
  bootAt(2);
  // Of the four waits only the middle two fall between start and end: 5 + 7.9 = 12.9 s, sent as
  // 12. Counting either outer wait would give at least 15.
  runSeconds(3);  // before the start tap: not counted
  SA::StartGame(false);
  runSeconds(5);
  engine.time().timeScale = 0;  // a pause of the clock does not stop the level timer
  runSeconds(7.9);
  SA::EndGame(true, 1, false, true);
  runSeconds(3);  // after the end: not counted

  auto app = linesOf("facebook", "app");
  ASSERT_EQ(2u, app.size());
  EXPECT_EQ("levelStart", app[0]["name"]);
  // level_count is the number of starts before this one, so it is 0 here and 1 in the finish event
  // of the same level.
  EXPECT_EQ((ordered_json{{"level_number", 3},
                          {"level_name", 3},
                          {"level_count", 0},
                          {"level_loop", 1},
                          {"level_random", "False"},
                          {"level_type", "normal"}}),
            app[0]["params"]);
  EXPECT_EQ("levelFinish", app[1]["name"]);
  EXPECT_EQ((std::vector<std::string>{"level_number", "level_name", "level_count", "level_loop", "level_random",
                                      "level_type", "result", "progress", "continue", "time"}),
            keys(app[1]["params"]));
  EXPECT_EQ(1, app[1]["params"]["level_count"]);
  EXPECT_EQ("win", app[1]["params"]["result"]);
  EXPECT_EQ(100, app[1]["params"]["progress"]);
  EXPECT_EQ(0, app[1]["params"]["continue"]);
  EXPECT_EQ(12, app[1]["params"]["time"]) << "12.9 s truncated";

  auto progression = linesOf("gameanalytics", "progression");
  ASSERT_EQ(2u, progression.size());
  EXPECT_EQ("levelStart_0003", progression[0]["name"]);
  EXPECT_EQ("Start", progression[0]["params"]["status"]);
  EXPECT_EQ("levelComplete_0003", progression[1]["name"]);
  EXPECT_EQ("Complete", progression[1]["params"]["status"]);

  auto traced = events("analytics");
  ASSERT_FALSE(traced.empty());
  // The last event traced is the GameAnalytics one, so at an ending the Facebook event goes out
  // first.
  EXPECT_EQ("gameanalytics", traced.back()["kit"]);
  EXPECT_EQ("levelComplete_0003", traced.back()["name"]);
}

TEST_F(LevelEvents, ALostLevelFailsAndLoopedLevelsCountTheirLoop) {
  bootAt(10);  // past the ten templates: first loop
  SA::StartGame(false);
  SA::EndGame(false, 0, false, true);
  auto app = linesOf("facebook", "app");
  ASSERT_EQ(2u, app.size());
  EXPECT_EQ(2, app[0]["params"]["level_loop"]);
  EXPECT_EQ(11, app[0]["params"]["level_number"]);
  // Level 11 is the first past the ten templates. The tutorial is left out of the loop, so it
  // plays template 2, not template 1.
  EXPECT_EQ(2, app[0]["params"]["level_name"]);
  EXPECT_EQ("lose", app[1]["params"]["result"]);
  EXPECT_EQ((std::vector<std::string>{"levelStart_0011", "levelFail_0011"}), analyticsNames("progression"));
}

TEST_F(LevelEvents, EachPassOverTheLoopCountsInTheLevelLoop) {
  // The shipped scene: ten templates, the first a tutorial, so the loop has nine.
  bootAt(0);
  struct Row {
    std::int32_t savedLevel, loop;
  };
  // Levels 1 to 10 are pass 1, and every nine after them add one: 11 to 19 are pass 2, 20 to 28
  // pass 3. A saved 18 plays level 19, still pass 2, and a saved 19 plays level 20, pass 3. A
  // saved 1000 plays level 1001: (1001 - 2) / 9 = 111 whole passes, plus one is 112.
  for (Row row : {Row{18, 2}, Row{19, 3}, Row{27, 3}, Row{28, 4}, Row{1000, 112}}) {
    SA::SaveData->level = row.savedLevel;
    // Changing the saved level is not enough: the loops are counted when a scene starts, so each
    // row loads it anew.
    SA::LoadScene(1);
    runFrames(2);  // the new scene and its first frame, where the spawner counts the loops
    // Leaves only the start and the end of this row in the file, which the count of 2 below relies
    // on.
    std::filesystem::remove(data / kAnalyticsFileName);
    SA::StartGame(false);
    SA::EndGame(false, 0, false, false);
    auto app = linesOf("facebook", "app");
    ASSERT_EQ(2u, app.size()) << row.savedLevel;
    EXPECT_EQ(row.loop, app[0]["params"]["level_loop"]) << row.savedLevel;
    EXPECT_EQ(row.loop, app[1]["params"]["level_loop"]) << row.savedLevel;
  }
}

TEST_F(LevelEvents, AtTheLargestValuesTheNumbersStayThereWithAWarning) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  // Saved level and starts both begin at the top of the 32-bit range, where adding one would
  // overflow a signed integer.
  bootAt(kLargest, kLargest);
  ASSERT_NE(nullptr, level::LevelSpawnManager::scr);
  EXPECT_EQ(kLargest, level::LevelSpawnManager::scr->levelNumber);
  level::LevelSpawnManager::scr->loops = kLargest;  // as a loop of one template played that often
  SA::StartGame(false);
  SA::EndGame(true, 0, false, true);

  EXPECT_EQ(kLargest, SA::SaveData->level);
  // The file must read back unchanged: the win raises neither the level nor the start count past
  // the limit.
  EXPECT_EQ((SaveData{false, kLargest, 0, kLargest}), readSaveFile(data / "save.data").data);
  auto app = linesOf("facebook", "app");
  ASSERT_EQ(2u, app.size());
  EXPECT_EQ(kLargest, app[0]["params"]["level_number"]);
  EXPECT_EQ(kLargest, app[0]["params"]["level_count"]);
  EXPECT_EQ(kLargest, app[1]["params"]["level_count"]);
  EXPECT_EQ(kLargest, app[1]["params"]["level_loop"]);
  EXPECT_EQ((std::vector<std::string>{"levelStart_2147483647", "levelComplete_2147483647"}),
            analyticsNames("progression"));
  // Each of the four numbers has its own warning, so a missing one is reported by name.
  for (const char* what : {"the level number", "the saved level", "level_count", "level_loop"})
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, std::string("SA: ") + what + " is at the largest value"))
        << what;
}

TEST_F(LevelEvents, LevelNumbersHaveAtLeastFourDigits) {
  // Zeros fill up to four digits and longer numbers are not cut. The minus sign does not count as
  // a digit, so -7 becomes -0007 with five characters.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0000"}, {7, "0007"}, {123, "0123"}, {9999, "9999"}, {12345, "12345"}, {-7, "-0007"}};
  for (auto [n, text] : cases) EXPECT_EQ(text, EventScript::FourDigits(n));
}

TEST_F(LevelEvents, TheDebugLogListsEachEventWithItsParameters) {
  bootAt(0);
  log.clear();
  SA::StartGame(false);
  ASSERT_GE(log.entries().size(), 2u);
  // Starting a level logs two entries, first the app event with its parameters and then the
  // progression event. The log writes level_start where the kit receives levelStart.
  EXPECT_EQ(
      "level_start\nlevel_number = 1\nlevel_name = 1\nlevel_count = 0\nlevel_loop = 1\nlevel_random = False\n"
      "level_type = normal\n",
      log.entries()[0].message);
  EXPECT_EQ("levelStart_0001\n", log.entries()[1].message);

  EventScript::debug_ = false;
  log.clear();
  EventScript::CustomEvent("quiet");
  // The flag is static and outlives this test, so it has to be put back for the tests that run
  // after it.
  EventScript::debug_ = true;
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(LevelEvents, DesignEventsGoToBothKits) {
  bootAt(0);
  level::GameManager::instance->EventTutorial("take the box");
  // This event reaches neither kit, so the counts of 1 below come from the tutorial event alone.
  EventScript::CustomEvent("only logged");
  auto design = linesOf("gameanalytics", "design");
  ASSERT_EQ(1u, design.size());
  EXPECT_EQ("tutorial", design[0]["name"]);
  EXPECT_EQ((ordered_json{{"level_number", 1}, {"step_name", "take the box"}}), design[0]["params"]);
  auto app = linesOf("facebook", "app");
  ASSERT_EQ(1u, app.size());
  EXPECT_EQ("tutorial", app[0]["name"]);
}

TEST_F(LevelEvents, ASecondSenderStaysOut) {
  bootAt(0);
  EventScript* first = EventScript::eventScript;
  // The first sender keeps the static pointer and the second disables itself. With two active
  // senders, events could go out twice.
  EventScript& second = engine.createObject("Extra").addComponent<EventScript>();
  EXPECT_EQ(first, EventScript::eventScript);
  EXPECT_FALSE(second.enabled());
}

TEST_F(LevelEvents, TheFacebookKitIsInitialisedWithTheBuildsApplicationId) {
  bootAt(0);
  auto init = linesOf("facebook", "initialize");
  ASSERT_FALSE(init.empty());
  // Only the presence of the id is checked, since its value belongs to the build.
  EXPECT_TRUE(init[0]["params"].contains("appId"));
  EXPECT_EQ("en_US", init[0]["params"]["javascriptSDKLocale"]);
  EXPECT_FALSE(init[0]["params"]["xfbml"]);
  // GameAnalytics is initialised too, with an empty set of parameters.
  EXPECT_EQ(ordered_json::object(), linesOf("gameanalytics", "initialize")[0]["params"]);
}

}  // namespace
}  // namespace StandardAssets
