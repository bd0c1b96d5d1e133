// The load-operation counter and the screen fade.
#include <gtest/gtest.h>

#include "StandardAssets/FadeScript.h"
#include "StandardAssets/LoadScript.h"
#include "StandardAssets/SA.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

class Loading : public ::testing::Test, public testing_support::ShellWorld {};

TEST_F(Loading, TheLoadStepRunsEachTimeTheCounterFallsToZeroOrBelow) {
  LoadScript& loader = engine.createObject("Boot").addComponent<LoadScript>();
  int steps = 0;
  loader.AddLoadEnd([&steps] { ++steps; });
  EXPECT_EQ(1, LoadScript::LoadOperationCount()) << "\"Init\" is held from the wake";
  LoadScript::AddLoadOperation(true, "Fill Bar");
  LoadScript::AddLoadOperation(false, "Init");
  EXPECT_EQ(0, steps);
  LoadScript::AddLoadOperation(false, "Fill Bar");
  EXPECT_EQ(1, steps);
  LoadScript::AddLoadOperation(false);
  LoadScript::AddLoadOperation(false);
  EXPECT_EQ(-2, LoadScript::LoadOperationCount());
  EXPECT_EQ(3, steps) << "every further release runs it again";
}

TEST_F(Loading, WithoutAScreenFadeTheSceneChangesAtOnce) {
  bootIntoGame();
  ASSERT_EQ(nullptr, FadeScript::fadeScript);
  const size_t loads = events("scene_loaded").size();
  SA::ReloadScene(1);
  runFrame();
  EXPECT_EQ(loads + 1, events("scene_loaded").size());
  EXPECT_FALSE(SA::IsGame()) << "the game state is left alone";
}

TEST_F(Loading, AFadeTakesTheFadeTimeOfRealTimeAndARestartDropsTheEarlierAction) {
  SA::Hide::Load();
  FadeScript& fade = engine.createObject("Screen Fade").addComponent<FadeScript>();
  EXPECT_TRUE(fade.animating()) << "every scene fades in when it starts";
  EXPECT_EQ(1.0f, fade.color().a);

  bool first = false, second = false;
  FadeScript::StartFade(true, [&first] { first = true; });
  EXPECT_EQ(0.0f, fade.color().a);
  runSeconds(0.2);
  FadeScript::StartFade(true, [&second] { second = true; });
  engine.time().timeScale = 0;
  runFrames(22);  // 0.367 s
  EXPECT_FALSE(second);
  EXPECT_GT(fade.color().a, 0.9f);
  runFrame();
  EXPECT_TRUE(second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(fade.animating());
  EXPECT_EQ(1.0f, fade.color().a) << "it keeps the last colour";
}

}  // namespace
}  // namespace StandardAssets
