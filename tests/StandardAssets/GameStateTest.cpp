// The game state: starting and ending a level, with its save, panels and level events, in the real
// game scene (its panel manager and panels).
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "StandardAssets/PanelManager.h"
#include "StandardAssets/SA.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

using testing_support::ShellWorld;

class GameState : public ::testing::Test, public ShellWorld {
 public:
  GameState() { bootIntoGame(); }

  // Forget what boot and setup produced, so a test sees only what its own calls did.
  void clearRecords() {
    // Both records have to go: the captured trace behind events(), and the analytics file, which
    // would otherwise still hold the lines of earlier calls.
    engine.trace().clearCaptured();
    std::filesystem::remove(data / kAnalyticsFileName);
  }

  std::vector<std::string> panels() {
    std::vector<std::string> out;
    // A panel switched on reads as "menu+", one switched off as "menu-".
    for (const auto& e : events("panel")) out.push_back(e["type"].get<std::string>() + (e["on"] ? "+" : "-"));
    return out;
  }
};

TEST_F(GameState, FollowsTheStateTable) {
  struct Row {
    const char* name;
    bool playing;
    std::function<void()> call;
    bool playingAfter;
    int levelAfter;
    std::vector<std::string> panels;
    std::vector<std::string> progression;
  };
  // Only switches that change a panel are traced; a game started here has its game panel on.
  const std::vector<std::string> winPanels = {"game-", "level-", "win+"};
  const std::vector<std::string> losePanels = {"game-", "level-", "lose+"};
  // Each row gives the state before, the call, then the state, saved level, panel switches and
  // progression events after it. The third argument of EndGame forces an ending while not playing,
  // the fourth asks for the panels. The forced win has no "game-" because the game panel was never
  // on, but the menu had shown the level panel. Event names carry the level played, saved level 0
  // plus one, even when the win has already raised the save to 1.
  const Row rows[] = {
      {"start", false, [] { SA::StartGame(true); }, true, 0, {"menu-", "game+"}, {"levelStart_0001"}},
      {"start while playing", true, [] { SA::StartGame(true); }, true, 0, {}, {}},
      {"start without panels", false, [] { SA::StartGame(false); }, true, 0, {}, {"levelStart_0001"}},
      {"win", true, [] { SA::EndGame(true, 0, false, true); }, false, 1, winPanels, {"levelComplete_0001"}},
      {"lose", true, [] { SA::EndGame(false, 0, false, true); }, false, 0, losePanels, {"levelFail_0001"}},
      {"forced win while not playing", false, [] { SA::EndGame(true, 0, true, true); }, false, 1, {"level-", "win+"},
       {"levelComplete_0001"}},
      {"end while not playing", false, [] { SA::EndGame(true, 0, false, true); }, false, 0, {}, {}},
      {"end without panels", true, [] { SA::EndGame(false, 0, false, false); }, false, 0, {}, {"levelFail_0001"}},
      {"restart", true, [] { SA::IsGame(false); }, false, 0, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row starts from the same place. The state is cleared first because StartGame does
    // nothing while a game is on; then come the level and the menu, and the records are cleared
    // last so that this setup leaves no trace.
    SA::IsGame(false);
    SA::SaveData->level = 0;
    PanelManager::manager->MenuPanel();
    if (row.playing) SA::StartGame(true);
    clearRecords();

    row.call();
    runFrame();

    EXPECT_EQ(row.playingAfter, SA::IsGame());
    EXPECT_EQ(row.levelAfter, SA::SaveData->level);
    // Only a change of level writes the save, so a win gives one write and the other rows none.
    EXPECT_EQ(row.levelAfter == 1 ? 1u : 0u, events("save_written").size());
    EXPECT_EQ(row.panels, panels());
    EXPECT_EQ(row.progression, analyticsNames("progression"));
  }
}

TEST_F(GameState, AWinIsSavedBeforeThePanelAndTheEventsReportTheLevelPlayed) {
  SA::StartGame(false);
  clearRecords();
  SA::EndGame(true, 0, false, true);
  auto lines = engine.trace().lines();
  // Gives the index of the first trace line with this event, or the number of lines when there is
  // none, so that positions can be compared as order.
  auto at = [&](const char* event) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(std::string("\"event\":\"") + event + "\"") != std::string::npos) return i;
    return lines.size();
  };
  EXPECT_LT(at("game_ended"), at("save_written"));
  EXPECT_LT(at("save_written"), at("panel"));
  EXPECT_LT(at("panel"), at("analytics"));
  // The save already holds the new level, 1 won, while the event below still names level 1 as the
  // one played, not level 2.
  EXPECT_EQ(1, events("save_written")[0]["level"]);
  EXPECT_EQ((std::vector<std::string>{"levelComplete_0001"}), analyticsNames("progression"));
}

TEST_F(GameState, ALoseCalledEveryFrameEndsTheGameOnce) {
  SA::StartGame(true);
  clearRecords();
  // Callers may repeat the call on every frame. The first call ends the game and starts the 1 s
  // wait; the later ones find the game over and neither restart that wait nor send events again.
  for (int frame = 0; frame < 90; ++frame) {
    SA::EndGame(false, 1, false, true);
    runFrame();
    if (frame == 55) {
      EXPECT_TRUE(panels().empty()) << "the lose panel waits 1 s";
    }
  }
  EXPECT_EQ(1u, events("game_ended").size());
  EXPECT_EQ((std::vector<std::string>{"game-", "level-", "lose+"}), panels());
  EXPECT_EQ((std::vector<std::string>{"levelFail_0001"}), analyticsNames("progression"));
  EXPECT_EQ((std::vector<std::string>{"levelFinish"}), analyticsNames("app"));
}

TEST_F(GameState, TheDelayedPanelRunsOnRealTimeWhileTimeStands) {
  SA::StartGame(true);
  clearRecords();
  engine.time().timeScale = 0;
  SA::EndGame(true, 1, false, true);
  EXPECT_EQ((std::vector<std::string>{"levelFinish"}), analyticsNames("app")) << "events go out at once";
  // The two runs add up to 1.05 s of real time, one check on each side of the 1 s delay. With the
  // time scale at 0, a delay on game time would not end.
  runSeconds(0.95);
  EXPECT_TRUE(panels().empty());
  runSeconds(0.1);
  EXPECT_EQ((std::vector<std::string>{"game-", "level-", "win+"}), panels());
}

TEST_F(GameState, TheDelayedPanelSwitchesThePanelsOfTheSceneLoadedMeanwhile) {
  SA::StartGame(true);
  // The ending waits 1 s while the scene is replaced, so the delayed step must look up the current
  // manager when it runs and not keep the one from the time of the call.
  SA::EndGame(true, 1, false, true);
  PanelManager* before = PanelManager::manager;
  SA::LoadScene(1);
  runFrames(2);  // the new scene, and its first frame: the menu
  ASSERT_NE(nullptr, PanelManager::manager);
  EXPECT_NE(before, PanelManager::manager) << "the new scene brought its own manager";
  // Drops the switches the new scene made when it opened its menu, so only the delayed ones
  // remain.
  clearRecords();
  runSeconds(1.0);
  EXPECT_EQ((std::vector<std::string>{"level-", "win+"}), panels()) << "the new scene's game panel was never on";
}

TEST_F(GameState, WithoutPanelManagerOrGameManagerTheCallsAreSkipped) {
  engine.destroy(PanelManager::manager->object());
  engine.destroy(*engine.findObject("Game Manager"));
  // Lets both destructions take effect before the calls are made.
  runFrame();
  clearRecords();
  SA::StartGame(true);
  SA::EndGame(true, 0, false, true);
  // The state and the save do not depend on either object: the win still ends the game and raises
  // the level, and only the panels and the events are left out.
  EXPECT_FALSE(SA::IsGame());
  EXPECT_EQ(1, SA::SaveData->level);
  EXPECT_TRUE(panels().empty());
  EXPECT_TRUE(analyticsLines().empty());
}

}  // namespace
}  // namespace StandardAssets
