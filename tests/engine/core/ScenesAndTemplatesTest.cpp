/*
 * Covers two ways of filling a world: scenes built by registered functions and trees copied from a
 * Template. Scene requests made with loadScene or loadSceneAsync take effect as frames run, while
 * loadSceneNow acts within the call. Template tests use Link, whose fields hold a plain value and
 * references to a transform, a component and a list of objects, to see which references are
 * redirected to the copy.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

struct Link : engine::Component {
  float speed = 1;
  engine::Transform* target = nullptr;
  Link* partner = nullptr;
  std::vector<engine::SceneObject*> pieces;
  // Stays -1 until onWake, then tells whether partner was already set at that moment.
  int wokenWithPartner = -1;
  static void describe(engine::Fields<Link>& f) {
    f("speed", &Link::speed)("target", &Link::target)("partner", &Link::partner)("pieces", &Link::pieces);
  }
  void onWake() override { wokenWithPartner = partner ? 1 : 0; }
};

// The global's constructor registers Link during static initialization, before the tests run.
struct Registered {
  Registered() { engine::registerType<Link>("Link"); }
} registered;

// The builders keep a reference to built, so the vector must outlive every load. The index is
// captured by copy because the loop variable is gone by then.
void addScenes(engine::Engine& e, std::vector<std::string>& built) {
  for (int i = 0; i < 2; ++i)
    e.addScene(i, "Scene" + std::to_string(i), [i, &built](engine::Engine& eng) {
      built.push_back("built " + std::to_string(i));
      eng.createObject("object of " + std::to_string(i));
      return true;
    });
}

}  // namespace

TEST(Scenes, LoadIsAppliedAtTheEndOfTheFrameAndKeepsSurvivors) {
  TestWorld w;
  std::vector<std::string> built;
  addScenes(w.engine, built);
  ASSERT_TRUE(w.engine.loadSceneNow(0));
  auto& keeper = w.engine.createObject("keeper");
  keeper.markSurviveSceneLoads();
  auto& child = w.engine.createObject("child");
  // The child is not marked itself; it survives because its parent does.
  child.transform().setParent(&keeper.transform());
  w.engine.loadScene(1);
  // The request alone changes nothing: the old scene stays until the frame has run.
  EXPECT_NE(w.engine.findObject("object of 0"), nullptr);
  w.runFrame();
  EXPECT_EQ(w.engine.findObject("object of 0"), nullptr);
  EXPECT_NE(w.engine.findObject("object of 1"), nullptr);
  EXPECT_NE(w.engine.findObject("keeper"), nullptr);
  EXPECT_NE(w.engine.findObject("child"), nullptr);
  EXPECT_EQ(w.engine.activeScene().buildIndex, 1);
  // Both the immediate load and the deferred one write an event, so index 1 is the second scene.
  auto loads = w.engine.trace().events("scene_loaded");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1]["name"], "Scene1");
}

TEST(Scenes, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
  TestWorld w;
  std::vector<std::string> built;
  addScenes(w.engine, built);
  ASSERT_TRUE(w.engine.loadSceneNow(0));
  auto load = w.engine.loadSceneAsync(1);
  // Must be cleared before the first frame runs, or the load could activate at once.
  load->allowSceneActivation = false;
  w.runFrames(10);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(w.engine.activeScene().buildIndex, 0);
  load->allowSceneActivation = true;
  w.runFrame();
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(w.engine.activeScene().buildIndex, 1);
  // Scene 1 was built exactly once despite the ten frames of waiting.
  EXPECT_EQ(built, (std::vector<std::string>{"built 0", "built 1"}));
}

TEST(Scenes, UnknownBuildIndexIsAnErrorNotACrash) {
  TestWorld w;
  engine::LogCapture logs;
  w.engine.loadScene(7);
  w.runFrame();
  EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "build index 7"));
}

TEST(Templates, InstanceCopiesFieldsAndRemapsInnerReferences) {
  engine::Template t("Car");
  auto& root = t.createObject("Car");
  auto& wheel = t.createObject("Wheel", &root.transform());
  auto& piece = t.createObject("Piece", &root.transform());
  piece.setActive(false);
  TestWorld w;
  auto& outside = w.engine.createObject("Outside");
  Link& a = root.addComponent<Link>();
  Link& b = wheel.addComponent<Link>();
  a.speed = 7;
  a.target = &wheel.transform();
  a.partner = &b;
  // One reference points inside the template tree and one outside, to test both rules in the same
  // list.
  a.pieces = {&piece, &outside};
  b.target = &outside.transform();

  engine::SceneObject* copy = w.engine.instantiate(t, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  Link* ca = copy->getComponent<Link>();
  // Children are copied in creation order: Wheel is child 0, Piece child 1.
  engine::SceneObject& cw = copy->transform().child(0)->object();
  ASSERT_NE(ca, nullptr);
  EXPECT_EQ(ca->speed, 7);
  EXPECT_EQ(ca->target, &cw.transform());
  EXPECT_EQ(ca->partner, cw.getComponent<Link>());
  EXPECT_EQ(ca->pieces[0], &copy->transform().child(1)->object());
  EXPECT_EQ(ca->pieces[1], &outside);  // outside the tree: kept
  EXPECT_EQ(cw.getComponent<Link>()->target, &outside.transform());
  EXPECT_FALSE(ca->pieces[0]->activeSelf());
  EXPECT_EQ(ca->wokenWithPartner, 1);  // references are in place before wake
  EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
  // The template itself is untouched and never woken.
  EXPECT_EQ(a.target, &wheel.transform());
  EXPECT_EQ(a.wokenWithPartner, -1);
}
