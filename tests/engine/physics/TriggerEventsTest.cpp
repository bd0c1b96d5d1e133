// Trigger enter and exit: which pairs report, when, and what ends a pair.
#include "tests/engine/physics/PhysicsFixture.h"

#include <ostream>

#include "engine/physics/CharacterController.h"

namespace physics_test {
namespace {

using engine::SceneObject;
using Events = std::vector<std::string>;

enum class Kind {
  KinematicTrigger,  // a driving car's volume: kinematic body on the root, trigger on a child
  DynamicTrigger,
  StaticTrigger,     // a carryable object's volume: no body
  KinematicSolid,
  DynamicCapsule,    // the character
  StaticWall,
  Controller,
};

class TriggerTest : public PhysicsTest {
 protected:
  // A unit-sized collider of the kind on an object named `name`; kinds with a body carry it on
  // a parent object ("<name> body"), the way car templates are built. Returns the object to move.
  SceneObject& build(Kind kind, const std::string& name, glm::vec3 at) {
    auto withBody = [&](bool kinematic) -> SceneObject& {
      SceneObject& root = object(name + " body", at);
      body(root, kinematic, false);
      return root;
    };
    switch (kind) {
      case Kind::KinematicTrigger:
      case Kind::DynamicTrigger: {
        SceneObject& root = withBody(kind == Kind::KinematicTrigger);
        SceneObject& o = object(name, {0, 0, 0}, &root);
        box(o, {1, 1, 1}, true);
        logTriggers(o);
        return root;
      }
      case Kind::KinematicSolid: {
        SceneObject& root = withBody(true);
        SceneObject& o = object(name, {0, 0, 0}, &root);
        box(o, {1, 1, 1});
        logTriggers(o);
        return root;
      }
      case Kind::DynamicCapsule: {
        SceneObject& root = object(name, at);
        body(root, false, false);
        auto& c = root.addComponent<engine::CapsuleCollider>();
        c.setRadius(0.5f);
        c.setHeight(2.0f);
        logTriggers(root);
        return root;
      }
      case Kind::StaticTrigger:
      case Kind::StaticWall: {
        SceneObject& o = object(name, at);
        box(o, {1, 1, 1}, kind == Kind::StaticTrigger);
        logTriggers(o);
        return o;
      }
      case Kind::Controller: {
        SceneObject& o = object(name, at);
        o.addComponent<engine::CharacterController>();
        logTriggers(o);
        return o;
      }
    }
    return object(name, at);
  }
};

struct PairCase {
  const char* name;
  Kind mover;   // "A": placed 0.1 m further along x before each step, through "B"
  Kind target;  // "B": resting at the origin
  bool reports;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerPairTest : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

// A starts at x = −3.05: the unit shapes overlap from step 21 (x = −0.95) to step 40 (x = 0.95).
TEST_P(TriggerPairTest, EntersOnceAndExitsWhenApart) {
  const PairCase& c = GetParam();
  SceneObject& a = build(c.mover, "A", {-3.05f, 0, 0});
  build(c.target, "B", {0, 0, 0});
  for (int k = 1; k <= 60; ++k) {
    a.transform().setPosition({-3.05f + 0.1f * static_cast<float>(k), 0, 0});
    runSteps(1);
  }
  Events expected;
  if (c.reports) expected = {"A enter B @21", "B enter A @21", "A exit B @41", "B exit A @41"};
  EXPECT_EQ(events, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(PairCase{"KinematicTriggerVsKinematicTrigger", Kind::KinematicTrigger, Kind::KinematicTrigger, true},
                      PairCase{"KinematicTriggerVsKinematicSolid", Kind::KinematicTrigger, Kind::KinematicSolid, true},
                      PairCase{"KinematicTriggerVsDynamicCapsule", Kind::KinematicTrigger, Kind::DynamicCapsule, true},
                      PairCase{"KinematicTriggerVsStaticWall", Kind::KinematicTrigger, Kind::StaticWall, true},
                      PairCase{"StaticTriggerVsKinematicSolid", Kind::StaticTrigger, Kind::KinematicSolid, true},
                      PairCase{"StaticTriggerVsDynamicCapsule", Kind::StaticTrigger, Kind::DynamicCapsule, true},
                      PairCase{"StaticTriggerVsController", Kind::StaticTrigger, Kind::Controller, true},
                      PairCase{"DynamicTriggerVsStaticWall", Kind::DynamicTrigger, Kind::StaticWall, true},
                      PairCase{"KinematicSolidVsStaticWall", Kind::KinematicSolid, Kind::StaticWall, false},
                      PairCase{"StaticTriggerVsStaticWall", Kind::StaticTrigger, Kind::StaticWall, false},
                      PairCase{"StaticTriggerVsStaticTrigger", Kind::StaticTrigger, Kind::StaticTrigger, false}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

// A drop area: the character stands deep inside a large volume, comes to rest and falls asleep.
TEST_F(TriggerTest, RestingDeepInsideAVolumeStaysEntered) {
  floor();
  SceneObject& area = object("Area", {0, 2, 0});
  box(area, {10, 4, 10}, true);
  logTriggers(area);
  SceneObject& character = build(Kind::DynamicCapsule, "Character", {1, 1.5f, 1});
  character.getComponent<engine::RigidBody>()->setUseGravity(true);
  runSeconds(4);
  EXPECT_TRUE(character.getComponent<engine::RigidBody>()->isSleeping());
  EXPECT_EQ(events, (Events{"Area enter Character @1", "Character enter Area @1"}));
}

TEST_F(TriggerTest, PartsOfOneBodyNeverPair) {
  SceneObject& car = object("Car", {0, 0, 0});
  body(car, true, false);
  SceneObject& volume = object("Volume", {0, 0, 0.2f}, &car);
  box(volume, {2, 1, 4}, true);
  logTriggers(volume);
  box(object("Solid", {0, 0, 0}, &car), {1.8f, 1, 3.8f});
  runSteps(5);
  EXPECT_TRUE(events.empty());
}

// One overlapping pair, then something ends it early; the rows say what the log holds after.
struct EndCase {
  const char* name;
  void (*end)(SceneObject& a, SceneObject& b, engine::Engine& e);
  void (*restore)(SceneObject& a, SceneObject& b);  // null: not restored
  Events expected;
  size_t pairsAfter;
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, EndsSilentlyAndEntersAgainWhenBack) {
  const EndCase& c = GetParam();
  SceneObject& a = object("A", {0, 0, 0});
  body(a, true, false);
  box(a, {1, 1, 1}, true);
  logTriggers(a);
  SceneObject& b = build(Kind::KinematicSolid, "B", {0.5f, 0, 0});
  runSteps(2);  // enter at step 1
  c.end(a, b, engine);
  runSteps(3);
  if (c.restore) {
    c.restore(a, b);
    runSteps(2);
  }
  EXPECT_EQ(events, c.expected);
  EXPECT_EQ(physics->triggerPairCount(), c.pairsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TriggerEndTest,
    ::testing::Values(
        EndCase{"TriggerSwitchedOff", [](SceneObject& a, SceneObject&, engine::Engine&) {
                  a.getComponent<engine::BoxCollider>()->setEnabled(false);
                },
                [](SceneObject& a, SceneObject&) { a.getComponent<engine::BoxCollider>()->setEnabled(true); },
                {"A enter B @1", "B enter A @1", "A enter B @6", "B enter A @6"}, 1},
        EndCase{"OtherObjectDeactivated", [](SceneObject&, SceneObject& b, engine::Engine&) { b.setActive(false); },
                [](SceneObject&, SceneObject& b) { b.setActive(true); },
                {"A enter B @1", "B enter A @1", "A enter B @6", "B enter A @6"}, 1},
        EndCase{"OtherBodySwitchedOff", [](SceneObject&, SceneObject& b, engine::Engine&) {
                  // Its collider stays on and stands alone (static): a static solid still pairs
                  // with A's kinematic trigger, so the pair goes on.
                  b.getComponent<engine::RigidBody>()->setEnabled(false);
                },
                nullptr, {"A enter B @1", "B enter A @1"}, 1},
        EndCase{"OtherDestroyed", [](SceneObject&, SceneObject& b, engine::Engine& e) { e.destroy(b); }, nullptr,
                {"A enter B @1", "B enter A @1"}, 0},
        EndCase{"MovedApart", [](SceneObject& a, SceneObject&, engine::Engine&) {
                  a.transform().setPosition({-5, 0, 0});
                },
                nullptr, {"A enter B @1", "B enter A @1", "A exit B @3", "B exit A @3"}, 0}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

// A callback may switch colliders off: events of the same step for a collider that left are
// dropped, and the world stays consistent.
class SwitchOffOnEnter : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider&) override {
    if (auto* c = object().getComponent<engine::BoxCollider>()) c->setEnabled(false);
  }
};

TEST_F(TriggerTest, CollidersSwitchedOffInACallbackGetNoFurtherEvents) {
  SceneObject& volume = object("Volume", {0, 0, 0});
  box(volume, {1, 1, 1}, true);
  volume.addComponent<SwitchOffOnEnter>();
  logTriggers(volume);
  build(Kind::KinematicSolid, "Car1", {0.4f, 0, 0});
  build(Kind::KinematicSolid, "Car2", {-0.4f, 0, 0});
  runSteps(3);
  // Volume's own components see the first car; the second pair of the step is dropped.
  EXPECT_EQ(events, (Events{"Volume enter Car1 @1"}));
  EXPECT_EQ(physics->triggerPairCount(), 0u);
}

}  // namespace
}  // namespace physics_test
