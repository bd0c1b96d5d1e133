// The game scene's interface end to end: the real scenes, taps on the real controls.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "StandardAssets/FadeScript.h"
#include "StandardAssets/PanelManager.h"
#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/PreferencesFile.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

class Interface : public ::testing::Test, public testing_support::ShellWorld {
 public:
  engine::ui::UiSystem ui{engine};

  // An object by its path of names from a root, inactive ones included; null when there is none.
  engine::SceneObject* find(const std::string& path) {
    std::stringstream parts(path);
    std::string name;
    std::getline(parts, name, '/');
    // Neither scan stops at the first match, so among siblings of the same name the last one is
    // taken. A missing part of the path sets this to null and ends the walk.
    engine::SceneObject* at = nullptr;
    for (engine::SceneObject* root : engine.roots())
      if (root->name() == name) at = root;
    while (at && std::getline(parts, name, '/')) {
      engine::SceneObject* next = nullptr;
      for (engine::Transform* child : at->transform().children())
        if (child->object().name() == name) next = &child->object();
      at = next;
    }
    return at;
  }
  // Throws with the path in the message, so a renamed scene object fails the test by name instead
  // of through a null pointer.
  engine::SceneObject& need(const std::string& path) {
    engine::SceneObject* o = find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Presses and lets go in the middle of an element, one frame each.
  void tap(const std::string& path) {
    engine::SceneObject& o = need(path);
    auto* rect = o.getComponent<engine::ui::RectTransform>();
    auto* canvas = o.getComponentInParent<engine::ui::Canvas>();
    // A failed ASSERT leaves only this helper; the test that called it goes on with its next line.
    ASSERT_TRUE(rect && canvas) << path;
    // The layout is brought up to date first, because the panels may have changed since the last
    // frame and the bounds are read right after.
    ui.layout();
    const engine::ui::UiRect bounds = rect->canvasBounds();
    // The middle of the element in canvas units, times the scale factor, gives screen pixels.
    const glm::vec2 c = (bounds.min + bounds.max) * 0.5f * canvas->scaleFactor();
    engine.input().beginFrame();
    // The pointer's y counts from the opposite edge of the screen: on a screen 1280 high, a centre
    // at 300 is pressed at 980.
    engine.input().pressPointer({c.x, static_cast<float>(engine.screen().height) - c.y});
    engine.frame(frameStep());
    engine.input().beginFrame();
    engine.input().releasePointer();
    engine.frame(frameStep());
  }
  // Take the size of events("panel") before an action and pass it here to get only the switches
  // that action caused.
  std::vector<std::string> panelsSince(size_t from) {
    std::vector<std::string> out;
    const auto all = events("panel");
    for (size_t i = from; i < all.size(); ++i) out.push_back(all[i]["type"].get<std::string>() + (all[i]["on"] ? "+" : "-"));
    return out;
  }
  // Reads the panel's own switch, whatever its parents are set to.
  bool on(const char* panel) { return need(std::string("Interface/") + panel).activeSelf(); }

  // Boots into the game scene and lets the fade and the popups finish.
  void bootAndSettle() {
    bootIntoGame();
    // A tap made sooner can land on the fade, which covers the screen and takes the touch.
    runSeconds(1.0);
  }

  static constexpr const char* kPlay = "Interface/Menu Panel/pan_safeArea/Play/Button";
};

TEST_F(Interface, TheGameSceneComesAQuarterSecondAndAFadeAfterBootWithTheMenuThenPlayStartsTheGame) {
  bootIntoGame();
  // Stays at -1 if scene 1 is never loaded, so the time check below fails instead of passing by
  // chance.
  double loadedAt = -1;
  long loadedFrame = -1;
  for (const auto& e : events("scene_loaded"))
    if (e["index"] == 1) {
      loadedAt = e["t"].get<double>();
      loadedFrame = e["frame"].get<long>();
    }
  // A quarter second of waiting plus 0.375 s of fade puts the load at 0.625 s, give or take a
  // sixtieth of a second.
  EXPECT_NEAR(0.25 + 0.375, loadedAt, 1.0 / 60);
  std::vector<std::string> firstFrame;
  for (const auto& e : events("panel")) {
    EXPECT_EQ(loadedFrame + 1, e["frame"].get<long>()) << "on the game scene's first frame";
    firstFrame.push_back(e["type"].get<std::string>() + (e["on"] ? "+" : "-"));
  }
  EXPECT_EQ((std::vector<std::string>{"menu+", "level+", "coins+"}), firstFrame);

  tap(kPlay);
  // The tap is aimed at the right spot but meets the fade. The same tap one second later starts
  // the game, which shows that only the fade was in the way.
  EXPECT_FALSE(SA::IsGame()) << "the fade-in still covers the screen and takes the touch";
  runSeconds(1.0);
  // The opening switches are already in the trace, so their number is kept and only later ones are
  // compared.
  const size_t before = events("panel").size();
  tap(kPlay);
  EXPECT_TRUE(SA::IsGame());
  EXPECT_EQ((std::vector<std::string>{"menu-", "game+"}), panelsSince(before));
  EXPECT_EQ("LEVEL 1", need("Interface/Level Panel/pan_safeArea/Level Text").getComponent<engine::ui::Text>()->text());
}

TEST_F(Interface, TheSettingsScreenSwitchesSoundAndVibrationAndClosesToTheMenu) {
  bootAndSettle();
  tap("Interface/Menu Panel/pan_safeArea/Settings/Button");
  EXPECT_TRUE(on("Settings Panel"));
  EXPECT_FALSE(on("Menu Panel"));
  EXPECT_FALSE(on("Coins Panel"));
  runSeconds(0.5);
  const std::string card = "Interface/Settings Panel/pan_safeArea/Card/";
  tap(card + "Sound Row/Switch");
  // Two ticks close together are throttled into one. Without this wait the missing tick of the
  // second switch could come from the throttle and would prove nothing about the setting.
  runSeconds(0.2);  // past the haptic throttle
  const size_t ticks = events("haptic").size();
  ASSERT_GT(ticks, 0u) << "a tap gives a light tick";
  tap(card + "Vibration Row/Switch");
  EXPECT_FALSE(soundOn());
  EXPECT_FALSE(vibrationOn());
  EXPECT_EQ("OFF", need(card + "Sound Row/State").getComponent<engine::ui::Text>()->text());
  // Read back from disk while the game still runs, so both switches must have been saved at once
  // and not on leaving.
  const PreferencesRead saved = readPreferencesFile(data / kPreferencesFileName);
  EXPECT_FALSE(saved.preferences.soundOn);
  EXPECT_FALSE(saved.preferences.vibrationOn);
  EXPECT_EQ(ticks, events("haptic").size()) << "the switch that stops vibration gives no tick";

  tap(card + "Close/Button");
  EXPECT_TRUE(on("Menu Panel"));
  EXPECT_TRUE(on("Level Panel"));
  EXPECT_TRUE(on("Coins Panel"));
  EXPECT_FALSE(on("Settings Panel"));
}

TEST_F(Interface, TheSettingsLookListDressesTheCharacterAndRemembersIt) {
  bootAndSettle();
  tap("Interface/Menu Panel/pan_safeArea/Settings/Button");
  runSeconds(0.5);
  const std::string look = "Interface/Settings Panel/pan_safeArea/Card/Look Row/Look";
  EXPECT_EQ("STRONG GUY", need(look + "/Caption").getComponent<engine::ui::Text>()->text());
  tap(look);
  // The path is looked up only when this tap runs, after the tap above has opened the list. Items
  // count from 0, so Item 1 is the second look, and 1 is also the number saved.
  tap(look + "/Dropdown List/Item 1");
  EXPECT_EQ("DUMMY", need(look + "/Caption").getComponent<engine::ui::Text>()->text());
  EXPECT_FALSE(need("Player/Strong Guy").activeSelf());
  EXPECT_TRUE(need("Player/Dummy").activeSelf());
  EXPECT_EQ(1, readPreferencesFile(data / kPreferencesFileName).preferences.look);
}

TEST_F(Interface, TheDeveloperPanelSetsAndResetsTheSavedLevel) {
  bootAndSettle();
  tap("Interface/Menu Panel/pan_safeArea/Developer/Development Only/Button");
  EXPECT_TRUE(on("Dev Panel"));
  runSeconds(0.5);
  const std::string card = "Interface/Dev Panel/pan_safeArea/Card/";
  tap(card + "Level Field");
  engine.input().beginFrame();
  // The text goes in after beginFrame, in the same order as tap handles the pointer, and the next
  // frame hands it to the field that the tap before has selected.
  engine.input().textEntered = "4";
  engine.frame(frameStep());
  EXPECT_EQ("4", need(card + "Level Field").getComponent<engine::ui::InputField>()->text());
  tap(card + "Set Level/Button");
  // The number is saved as typed: 4 in the field is a saved level of 4, not 3.
  EXPECT_EQ(4, SA::SaveData->level);
  tap(card + "Reset Data/Button");
  EXPECT_EQ(0, SA::SaveData->level);
  tap(card + "Close/Button");
  EXPECT_TRUE(on("Menu Panel"));
}

TEST_F(Interface, TheDeveloperPanelWinsAndLosesTheLevelThroughTheGamesOwnEnding) {
  bootAndSettle();
  const std::string card = "Interface/Dev Panel/pan_safeArea/Card/";
  // Starts from the menu, where the developer button is, so the menu has to be up before each
  // call. The button both starts a game and ends it, hence one game_started and one game_ended for
  // each use.
  auto endThrough = [&](const char* button) {
    tap("Interface/Menu Panel/pan_safeArea/Developer/Development Only/Button");
    runSeconds(0.5);
    tap(card + button + "/Button");
    EXPECT_FALSE(on("Dev Panel")) << button;
    EXPECT_FALSE(SA::IsGame()) << button << " ended the level it started";
    runSeconds(1.5);  // the end panel comes a second later, as after a real ending
  };
  endThrough("Win");
  ASSERT_EQ(1u, events("game_started").size());
  ASSERT_EQ(1u, events("game_ended").size());
  EXPECT_EQ(true, events("game_ended")[0]["win"]);
  EXPECT_TRUE(on("Win Panel"));
  EXPECT_EQ(1, SA::SaveData->level);
  EXPECT_EQ(1u, events("save_written").size());

  // Continue loads the next scene, which brings back the menu that the second endThrough needs.
  // The trace is not cleared, so the counts below include the first ending.
  tap("Interface/Win Panel/pan_safeArea/Continue/Button");
  runSeconds(1.5);
  // One level won means that level 2 is now played.
  ASSERT_EQ(2, events("level_spawned").back()["levelNumber"]);
  endThrough("Lose");
  ASSERT_EQ(2u, events("game_ended").size());
  EXPECT_EQ(false, events("game_ended")[1]["win"]);
  EXPECT_TRUE(on("Lose Panel"));
  EXPECT_EQ(1, SA::SaveData->level) << "a loss keeps the level";
}

TEST_F(Interface, AWonLevelShowsItsCaptionAndNextLoadsTheNextLevel) {
  bootAndSettle();
  tap(kPlay);
  SA::EndGame(true, 1, false, true);
  // The panel is due 1 s after the ending; the extra half second leaves room for it to come in.
  runSeconds(1.5);
  EXPECT_TRUE(on("Win Panel"));
  EXPECT_FALSE(on("Game Panel"));
  EXPECT_TRUE(on("Coins Panel"));
  // The caption names the level just played, although the save has already moved on by then.
  EXPECT_EQ("LEVEL 1 COMPLETED!",
            need("Interface/Win Panel/pan_safeArea/Caption").getComponent<engine::ui::Text>()->text());
  tap("Interface/Win Panel/pan_safeArea/Continue/Button");
  runSeconds(0.5);
  EXPECT_EQ(2, events("level_spawned").back()["levelNumber"]);
  EXPECT_TRUE(on("Menu Panel")) << "the new scene opens its menu";
}

TEST_F(Interface, ALostLevelShowsItsCaptionAndRetryPlaysItAgain) {
  bootAndSettle();
  tap(kPlay);
  SA::EndGame(false, 1, false, true);
  runSeconds(1.5);
  EXPECT_EQ("LEVEL 1 FAILED!", need("Interface/Lose Panel/pan_safeArea/Caption").getComponent<engine::ui::Text>()->text());
  tap("Interface/Lose Panel/pan_safeArea/Continue/Button");
  runSeconds(0.5);
  // A loss does not raise the saved level, so the reload spawns number 1 again.
  EXPECT_EQ(1, events("level_spawned").back()["levelNumber"]);
}

TEST_F(Interface, RetryDuringPlayEndsTheGameAndReloads) {
  bootAndSettle();
  tap(kPlay);
  ASSERT_TRUE(SA::IsGame());
  runSeconds(0.5);
  tap("Interface/Game Panel/pan_safeArea/Restart/Button");
  EXPECT_FALSE(SA::IsGame());
  runSeconds(0.5);
  // One spawn from the boot and one from the reload.
  EXPECT_EQ(2u, events("level_spawned").size());
}

TEST_F(Interface, RetryBetweenALossAndItsPanelDoesNothing) {
  bootAndSettle();
  tap(kPlay);
  runSeconds(0.5);
  SA::EndGame(false, 1, false, true);
  // The tap takes two frames, well within the 1 s before the lose panel comes. The game panel is
  // still up then, but the game is already over, and that makes the button do nothing.
  tap("Interface/Game Panel/pan_safeArea/Restart/Button");
  runSeconds(1.5);
  EXPECT_EQ(1u, events("level_spawned").size()) << "no reload: the lose panel is on its way";
  EXPECT_TRUE(on("Lose Panel"));
  EXPECT_FALSE(on("Game Panel"));
  EXPECT_EQ("LEVEL 1 FAILED!", need("Interface/Lose Panel/pan_safeArea/Caption").getComponent<engine::ui::Text>()->text());
}

TEST_F(Interface, AReleaseBuildNeverShowsTheDeveloperButton) {
  auto settings = std::make_unique<SettingsData>();
  settings->releaseSettings.buildType = SettingsData::ReleaseSettings::BuildType::release;
  // The settings must be in place before the boot, so that the scene is loaded with the release
  // build type.
  engine::Resources::global().put("SettingsData", std::move(settings));
  bootAndSettle();
  const std::string developer = "Interface/Menu Panel/pan_safeArea/Developer/Development Only";
  EXPECT_FALSE(need(developer).activeInHierarchy());
  // Opening and closing the settings makes the menu switch its groups on again. The button is
  // hidden one level below its group, so the group comes back on while the button stays off.
  tap("Interface/Menu Panel/pan_safeArea/Settings/Button");
  runSeconds(0.5);
  tap("Interface/Settings Panel/pan_safeArea/Card/Close/Button");
  runSeconds(0.5);
  EXPECT_TRUE(need("Interface/Menu Panel/pan_safeArea/Developer").activeSelf()) << "the menu showed its groups again";
  EXPECT_FALSE(need(developer).activeInHierarchy()) << "and the button stays hidden";
}

}  // namespace
}  // namespace StandardAssets
