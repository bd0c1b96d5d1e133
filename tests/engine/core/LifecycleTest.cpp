#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

using testing_support::Recorder;
using testing_support::TestWorld;
using Log = std::vector<std::string>;

namespace {

Recorder& addRecorder(engine::SceneObject& o, const char* label, Log& log) {
  auto& r = o.addComponent<Recorder>();
  // Label and log are set after wake here, so wake is recorded through the object's first add below.
  r.label = label;
  r.out = &log;
  return r;
}

// Adds to an inactive object so that labels are in place before wake.
Recorder& recorderOn(engine::SceneObject& o, const char* label, Log& log) {
  bool was = o.activeSelf();
  o.setActive(false);
  Recorder& r = addRecorder(o, label, log);
  o.setActive(was);
  return r;
}

}  // namespace

TEST(Lifecycle, FirstFrameFollowsTheFrameOrder) {
  Log log;          // outlives the world, whose tear-down still reports
  TestWorld w(50);  // one physics step per frame at 0.02 s
  recorderOn(w.engine.createObject("a"), "A", log);
  recorderOn(w.engine.createObject("b"), "B", log);
  w.runFrame();
  Log expected = {"wake A",    "enabled A", "wake B",  "enabled B", "first A", "first B", "physics A",
                  "physics B", "frame A",   "frame B", "late A",    "late B"};
  EXPECT_EQ(log, expected);
}

TEST(Lifecycle, ComponentCreatedDuringAFrameStartsOnTheNext) {
  Log log;  // outlives the world, whose tear-down still reports
  TestWorld w(50);
  struct Spawner : engine::Component {
    Log* log = nullptr;
    void onFrame() override {
      if (spawned) return;
      spawned = true;
      auto& o = engine().createObject("late");
      o.setActive(false);
      auto& r = o.addComponent<Recorder>();
      r.label = "L";
      r.out = log;
      r.recordFrames = true;
      o.setActive(true);
    }
    bool spawned = false;
  };
  w.engine.createObject("s").addComponent<Spawner>().log = &log;
  w.runFrame();
  EXPECT_EQ(log, (Log{"wake L", "enabled L"}));
  log.clear();
  w.runFrame();
  EXPECT_EQ(log, (Log{"first L", "physics L", "frame L", "late L"}));
}

// Components that have not started wait, in creation order, until they are active and enabled; one
// destroyed first never starts.
TEST(Lifecycle, WaitingComponentsStartInCreationOrderOnceActive) {
  Log log;  // outlives the world, whose tear-down still reports
  TestWorld w(50);
  auto& a = w.engine.createObject("a");
  auto& b = w.engine.createObject("b");
  auto& gone = w.engine.createObject("gone");
  recorderOn(a, "A", log).recordFrames = false;
  recorderOn(b, "B", log).recordFrames = false;
  recorderOn(gone, "G", log).recordFrames = false;
  a.setActive(false);
  gone.setActive(false);
  w.runFrame();
  EXPECT_EQ(log, (Log{"wake A", "enabled A", "wake B", "enabled B", "wake G", "enabled G", "disabled A", "disabled G",
                      "first B"}));
  log.clear();
  w.runFrames(2);
  EXPECT_TRUE(log.empty());
  w.engine.destroy(gone);
  b.getComponent<Recorder>()->setEnabled(false);
  a.setActive(true);
  w.runFrame();
  EXPECT_EQ(log, (Log{"disabled B", "enabled A", "first A", "destroyed G"}));
  log.clear();
  w.runFrames(2);
  EXPECT_TRUE(log.empty()) << "each starts once";
}

// A first-frame callback that switches on other components: one created after it starts in the same
// pass, one created before it on the next frame, as a pass over every component in creation order
// would have it.
// Each pass calls only the components that have started; one that starts later than a component
// created after it still takes its place in creation order.
TEST(Lifecycle, ALateStarterIsCalledInCreationOrder) {
  Log log;  // outlives the world, whose tear-down still reports
  TestWorld w(50);
  auto& a = w.engine.createObject("a");
  recorderOn(a, "A", log).recordFrames = true;
  recorderOn(w.engine.createObject("b"), "B", log).recordFrames = true;
  a.setActive(false);
  w.runFrames(2);
  log.clear();
  a.setActive(true);
  w.runFrame();
  EXPECT_EQ(log, (Log{"enabled A", "first A", "physics A", "physics B", "frame A", "frame B", "late A", "late B"}));
}

TEST(Lifecycle, ComponentsEnabledByAFirstFrameStartWhereTheyStandInCreationOrder) {
  Log log;  // outlives the world, whose tear-down still reports
  TestWorld w(50);
  struct Enabler : engine::Component {
    std::vector<engine::Component*> targets;
    void onFirstFrame() override {
      for (engine::Component* t : targets) t->setEnabled(true);
    }
  };
  auto& early = recorderOn(w.engine.createObject("early"), "E", log);
  auto& enabler = w.engine.createObject("enabler").addComponent<Enabler>();
  auto& late = recorderOn(w.engine.createObject("late"), "L", log);
  early.recordFrames = late.recordFrames = false;
  early.setEnabled(false);
  late.setEnabled(false);
  enabler.targets = {&early, &late};
  log.clear();
  w.runFrame();
  EXPECT_EQ(log, (Log{"enabled E", "enabled L", "first L"}));
  log.clear();
  w.runFrame();
  EXPECT_EQ(log, (Log{"first E"}));
}

// An object destroyed at once by a callback goes after the pass, which still calls every other
// component once, and the next frames too.
TEST(Lifecycle, AnImmediateDestroyFromAFrameCallbackLeavesThePassWhole) {
  Log log;  // outlives the world, whose tear-down still reports
  TestWorld w(50);
  struct Destroyer : engine::Component {
    engine::SceneObject* target = nullptr;
    Log* log = nullptr;
    void onFrame() override {
      log->push_back("frame D");
      if (target) w->destroyImmediate(*std::exchange(target, nullptr));
    }
    engine::Engine* w = nullptr;
  };
  auto& victim = w.engine.createObject("victim");
  recorderOn(victim, "V", log);
  w.engine.createObject("idle").addComponent<engine::Component>();  // leaves the passes after its first
  auto& d = w.engine.createObject("d").addComponent<Destroyer>();
  d.log = &log;
  d.w = &w.engine;
  recorderOn(w.engine.createObject("b"), "B", log);
  w.runFrame();
  d.target = &victim;
  log.clear();
  w.runFrames(2);
  EXPECT_EQ(log, (Log{"physics V", "physics B", "frame V", "frame D", "disabled V", "destroyed V", "frame B", "late B",
                      "physics B", "frame D", "frame B", "late B"}));
}

// A component that sleeps out of the late-frame pass is called again, once woken, in its place in
// creation order: in the same pass when woken from before the pass or by a component ahead of it,
// on the next frame when woken by one behind it; woken before it has left, it never misses a frame.
TEST(Lifecycle, ASleeperWokenAgainIsCalledInItsPlaceInCreationOrder) {
  // Sleeps after each late frame it is called in.
  struct Sleeper : Recorder {
    void onLateFrame() override {
      say("late");
      sleepLateFrame();
    }
    void wake() { wakeLateFrame(); }
  };
  struct Waker : Recorder {
    Sleeper* target = nullptr;
    bool inFrame = false, inLate = false;
    void onFrame() override {
      if (inFrame) target->wake();
    }
    void onLateFrame() override {
      say("late");
      if (inLate) target->wake();
    }
  };
  enum class Who { AheadInFrame, AheadInLate, BehindInLate };
  struct Case {
    Who who;
    Log wakeFrame, nextFrame;
  };
  const Case cases[] = {
      {Who::AheadInFrame, {"late A", "late S", "late C"}, {"late A", "late C"}},
      {Who::AheadInLate, {"late A", "late S", "late C"}, {"late A", "late C"}},
      {Who::BehindInLate, {"late A", "late C"}, {"late A", "late S", "late C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.who));
    Log log;  // outlives the world, whose tear-down still reports
    TestWorld w(50);
    auto& ahead = w.engine.createObject("a").addComponent<Waker>();
    auto& sleeper = w.engine.createObject("s").addComponent<Sleeper>();
    auto& behind = w.engine.createObject("c").addComponent<Waker>();
    ahead.label = "A";
    sleeper.label = "S";
    behind.label = "C";
    ahead.target = behind.target = &sleeper;
    for (Recorder* r : {static_cast<Recorder*>(&ahead), static_cast<Recorder*>(&sleeper), static_cast<Recorder*>(&behind)})
      r->out = &log, r->recordFrames = false;
    w.runFrames(3);
    log.clear();
    w.runFrame();
    EXPECT_EQ(log, (Log{"late A", "late C"})) << "asleep";
    Waker& waker = c.who == Who::BehindInLate ? behind : ahead;
    (c.who == Who::AheadInFrame ? waker.inFrame : waker.inLate) = true;
    log.clear();
    w.runFrame();
    EXPECT_EQ(log, c.wakeFrame);
    waker.inFrame = waker.inLate = false;
    log.clear();
    w.runFrame();
    EXPECT_EQ(log, c.nextFrame);
    log.clear();
    w.runFrame();
    EXPECT_EQ(log, (Log{"late A", "late C"})) << "asleep again";
    // Woken every frame by the one behind it, after it asked to sleep: it stays in every pass.
    behind.inLate = true;
    w.runFrame();
    log.clear();
    w.runFrames(2);
    EXPECT_EQ(log, (Log{"late A", "late S", "late C", "late A", "late S", "late C"}));
    behind.inLate = false;
  }
}

TEST(Lifecycle, DeactivationDisablesChildrenAndReactivationDoesNotWakeAgain) {
  Log log;  // outlives the world, whose tear-down still reports
  TestWorld w;
  auto& parent = w.engine.createObject("p");
  auto& child = w.engine.createObject("c", &parent.transform());
  recorderOn(parent, "P", log);
  Recorder& c = recorderOn(child, "C", log);
  c.recordFrames = false;
  log.clear();
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.setActive(true);
  EXPECT_EQ(log, (Log{"disabled P", "disabled C", "enabled P", "enabled C"}));
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
  Log log;  // outlives the world, whose tear-down still reports
  TestWorld w;
  auto& o = w.engine.createObject("o");
  o.setActive(false);
  addRecorder(o, "X", log);
  w.runFrames(3);
  EXPECT_TRUE(log.empty());
  o.setActive(true);
  EXPECT_EQ(log, (Log{"wake X", "enabled X"}));
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
  Log log;  // outlives the world, whose tear-down still reports
  TestWorld w(50);
  auto& parent = w.engine.createObject("p");
  auto& child = w.engine.createObject("c", &parent.transform());
  recorderOn(parent, "P", log);
  recorderOn(child, "C", log).recordFrames = false;
  w.runFrame();
  log.clear();
  struct Killer : engine::Component {
    engine::SceneObject* target = nullptr;
    void onFrame() override { engine().destroy(*target); }
  };
  // The killer runs before the recorders in the frame pass: they still get this frame's callbacks.
  auto& k = w.engine.createObject("k");
  k.addComponent<Killer>().target = &parent;
  w.runFrame();
  EXPECT_EQ(log, (Log{"physics P", "frame P", "late P", "disabled P", "disabled C", "destroyed C", "destroyed P"}));
  EXPECT_EQ(w.engine.findObject("p"), nullptr);
  EXPECT_EQ(w.engine.findObject("c"), nullptr);
}

TEST(Lifecycle, DisabledComponentGetsNoFrameCallbacks) {
  Log log;  // outlives the world, whose tear-down still reports
  TestWorld w(50);
  Recorder& r = recorderOn(w.engine.createObject("o"), "R", log);
  r.setEnabled(false);
  log.clear();
  w.runFrames(2);
  EXPECT_TRUE(log.empty());
  r.setEnabled(true);
  w.runFrame();
  EXPECT_EQ(log, (Log{"enabled R", "first R", "physics R", "frame R", "late R"}));
}

TEST(Lifecycle, PhysicsStepsFollowGameTime) {
  // 60 fps against 0.02 s steps: 3 steps every 3.33 frames; time scale 0 stops them.
  TestWorld w(60);
  int steps = 0;
  struct Counter : engine::Component {
    int* n = nullptr;
    void onPhysicsStep() override { ++*n; }
  };
  w.engine.createObject("c").addComponent<Counter>().n = &steps;
  w.runFrames(61);  // frame 1 starts the component; 60 frames of stepping = 1 s
  EXPECT_NEAR(steps, 50, 1);
  w.engine.time().timeScale = 0;
  int before = steps;
  w.runFrames(30);
  EXPECT_EQ(steps, before);
  // A long frame counts as at most 1/3 s of game time.
  w.engine.time().timeScale = 1;
  before = steps;
  w.engine.frame(5.0f);
  EXPECT_NEAR(steps - before, 16, 1);
}
