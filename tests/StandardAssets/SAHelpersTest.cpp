// The facade's small helpers: colours, hierarchy paths, the real-time timer.
#include <gtest/gtest.h>

#include "StandardAssets/SA.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

// Checks the facade's helpers through their results: colours against a table of known conversions,
// hierarchy paths on a three-level tree, and the timer frame by frame in a test world. The timer
// runs as a sequence on a component, so its life depends on the object holding that component.
TEST(SAHelpers, ConvertsHueSaturationValue) {
  struct Case {
    float h, s, v;
    glm::vec4 rgba;
  };
  // Hue runs from 0 to 1 and wraps, so 1 is red again. Value is not clamped: 2 gives a red of 2.
  const Case cases[] = {
      {0, 1, 1, {1, 0, 0, 1}},           {1.0f / 3, 1, 1, {0, 1, 0, 1}}, {2.0f / 3, 1, 1, {0, 0, 1, 1}},
      {1.0f / 6, 1, 1, {1, 1, 0, 1}},    {0.5f, 0.5f, 1, {0.5f, 1, 1, 1}}, {0.25f, 0, 0.3f, {0.3f, 0.3f, 0.3f, 1}},
      {1, 1, 1, {1, 0, 0, 1}},           {0, 1, 2, {2, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    glm::vec4 got = SA::HSVToRGB(c.h, c.s, c.v);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.rgba[i], got[i], 1e-5f) << "h " << c.h << " s " << c.s << " v " << c.v;
  }
  EXPECT_EQ(glm::vec4(1, 0, 0, 1), SA::HSVToRGB360(0, 100, 100));
  EXPECT_FLOAT_EQ(0.5f, SA::HSVToRGB360(120, 100, 100, 50).a);
}

TEST(SAHelpers, HierarchyPathsListTheNamesFromTheRoot) {
  testing_support::TestWorld world;
  engine::SceneObject& root = world.engine.createObject("Canvas");
  engine::SceneObject& panel = world.engine.createObject("Menu", &root.transform());
  engine::SceneObject& button = world.engine.createObject("Start", &panel.transform());
  EXPECT_EQ("Canvas", SA::GetHierachyPath(root));
  EXPECT_EQ("Canvas/Menu/Start", SA::GetHierachyPath(button));
}

TEST(SAHelpers, TheTimerWaitsRealTimeAndEndsWithItsHost) {
  testing_support::TestWorld world;
  engine::SceneObject& host = world.engine.createObject("Host");
  engine::Component& c = host.addComponent<engine::Component>();
  int fired = 0;
  // With game time stopped, only a timer that counts real time can fire.
  world.engine.time().timeScale = 0;
  c.startSequence(SA::Timer(0.5f, [&fired] { ++fired; }));
  c.startSequence(SA::Timer(0.5f));  // no action is fine
  // Thirty frames make the half second, so 29 must not fire.
  world.runFrames(29);
  EXPECT_EQ(0, fired);
  world.runFrame();
  EXPECT_EQ(1, fired);

  c.startSequence(SA::Timer(0.5f, [&fired] { ++fired; }));
  // Reactivating does not resume the sequence.
  host.setActive(false);
  host.setActive(true);
  world.runSeconds(1);
  EXPECT_EQ(1, fired) << "deactivating the host cancelled it";
}

}  // namespace
}  // namespace StandardAssets
