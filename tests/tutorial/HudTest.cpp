// The level bar that wins the level, and the instruction line with its pointer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Animator.h"
#include "level/LevelController.h"
#include "tests/support/GameWorld.h"
#include "tutorial/UIManager.h"

namespace tutorial {
namespace {

// Both parts of the HUD are run against a bare level goal in a world of 60 frames a second. A test
// changes the goal's crash points or calls the HUD directly, runs frames, then reads back the
// label, the animator flags and the trace. The share behind the bar is curCrashPoint over the 40
// needed, so 20 points aim it at 50% and 44 at 110%.
class Hud : public ::testing::Test {
 protected:
  // The numbers in the UIManager fields are the ids of the children below. The line and the
  // pointer start inactive, so a test that finds them active knows a HUD call switched them on.
  Hud() {
    goal = world.instantiate(R"({"name": "Level", "components": [{"type": "LevelController", "neededCrashPoint": 40}]})")
               ->getComponent<level::LevelController>();
    hud = world.instantiate(R"({"name": "HUD", "components": [
        {"type": "UIManager", "LevelBarFill": 2, "LevelBarText": 3, "tutorialText": 4, "tutorialIndicator": 5}],
      "children": [
        {"name": "Bar", "id": 2, "components": [{"type": "Image", "fillMethod": "horizontal", "fillAmount": 0}]},
        {"name": "Percent", "id": 3, "components": [{"type": "Text"}]},
        {"name": "Line", "id": 4, "active": false, "components": [{"type": "Text"}]},
        {"name": "Pointer", "id": 5, "active": false, "components": [{"type": "Animator"}]}]})")
              ->getComponent<UIManager>();
  }

  // The percent sign comes first ("%49"), which is why the counting test drops one character
  // before std::stoi.
  std::string label() { return hud->LevelBarText->text(); }
  // The frame on which the level was won, or -1.
  long wonOnFrame() {
    auto staged = world.engine.trace().events("end_game_staged");
    return staged.empty() ? -1 : staged[0]["frame"].get<long>();
  }

  testing_support::GameWorld world{60};
  level::LevelController* goal = nullptr;
  UIManager* hud = nullptr;
};

TEST_F(Hud, TheBarCountsUpTowardsTheShareInsteadOfJumping) {
  // This frame runs with no crash points, so 0 is shown and traced before the goal moves;
  // traced[0] below relies on it.
  world.runFrame();
  EXPECT_EQ("%0", label());
  goal->curCrashPoint = 20;  // half the goal
  std::vector<int> shown;
  for (int i = 0; i < 90; ++i) {
    world.runFrame();
    shown.push_back(std::stoi(label().substr(1)));
  }
  EXPECT_EQ(4, shown[0]) << "about 8% of the gap a frame";
  EXPECT_GT(shown[5], shown[0]);
  EXPECT_LT(shown[5], 50);
  // Each frame closes a part of the remaining gap, so the bar nears 0.5 from below and the whole
  // percent shown stays at 49.
  EXPECT_EQ(49, shown.back()) << "it settles just short of the share";
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  auto traced = world.engine.trace().events("level_bar");
  ASSERT_GE(traced.size(), 10u) << "each shown percent is traced";
  EXPECT_EQ(0, traced[0]["percent"]);
  EXPECT_EQ(4, traced[1]["percent"]);
}

TEST_F(Hud, AShareOfExactlyOneStaysAtNinetyNineAndOnePointOneWinsOnTheTwentyEighthFrame) {
  goal->curCrashPoint = 40;
  world.runFrames(600);
  EXPECT_EQ("%99", label());
  EXPECT_EQ(-1, wonOnFrame());

  goal->curCrashPoint = 44;  // 1.1 of the goal, from an empty bar
  // After 600 frames the bar is almost full, so it is emptied to make the count start from zero.
  // Closing a twelfth of the gap each frame, for instance, gives 1.1 * (1 - (11/12)^27) = 0.995
  // after 27 frames and 1.004 after 28.
  hud->LevelBarFill->setFillAmount(0);
  const long start = world.engine.time().frameCount;
  world.runFrames(40);
  EXPECT_EQ(start + 28, wonOnFrame());
  EXPECT_EQ("%100", label());
  EXPECT_EQ(1u, world.engine.trace().events("end_game_staged").size()) << "the bar asks every frame; the end is staged once";
}

TEST_F(Hud, TheLineShowsAndHidesAndThePointerFollowsItsOwnFlagAndTheZoomTable) {
  engine::SceneObject& line = hud->tutorialText->object();
  hud->ShowTutorialText("", true);
  EXPECT_TRUE(line.activeSelf());
  EXPECT_EQ("", hud->tutorialText->text());
  EXPECT_TRUE(hud->tutorialIndicator->activeSelf());
  hud->HideTutorialText();
  EXPECT_FALSE(line.activeSelf());
  EXPECT_TRUE(hud->tutorialIndicator->activeSelf()) << "hiding the line leaves the pointer";
  hud->ShowTutorialText("GO TO THE NEW ROAD", false);
  EXPECT_EQ("GO TO THE NEW ROAD", hud->tutorialText->text());
  EXPECT_FALSE(hud->tutorialIndicator->activeSelf());

  auto& anim = *hud->tutorialIndicator->getComponent<engine::Animator>();
  auto flags = [&] {
    return std::string(anim.getBool("ZoomIn") ? "in " : "") + (anim.getBool("ZoomOut") ? "out " : "") +
           (anim.getBool("Fixed") ? "fixed" : "");
  };
  hud->StartZoom();
  EXPECT_EQ("in fixed", flags());
  hud->DoneZoom();
  EXPECT_EQ("out fixed", flags());
  hud->StartZoom();
  EXPECT_EQ("in out fixed", flags()) << "only a reset clears ZoomOut";
  hud->ResetZoom();
  EXPECT_EQ("", flags());

  // Two shows give two events; the hide between them adds none.
  auto traced = world.engine.trace().events("tutorial_text");
  ASSERT_EQ(2u, traced.size());
  EXPECT_EQ("", traced[0]["text"]);
  EXPECT_EQ(true, traced[0]["indicator"]);
  EXPECT_EQ("GO TO THE NEW ROAD", traced[1]["text"]);
}

}  // namespace
}  // namespace tutorial
