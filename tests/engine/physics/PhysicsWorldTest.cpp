// The world as a whole: installing and tearing down, data types, reparenting, callbacks that
// change the world, determinism.
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RegisterPhysicsTypes.h"

namespace physics_test {
namespace {

using engine::SceneObject;

// Checks the physics world as a whole by building small scenes, stepping them and reading back
// poses, pair counts and callback results. The cases based on the fixture get a fresh engine and
// an installed world each, and move time on with runSteps or runSeconds. The determinism check
// instead has simulatePile build its own engine and world per call, so that two runs share no
// state and can be compared exactly.
class PhysicsWorldTest : public PhysicsTest {};

TEST_F(PhysicsWorldTest, InstallProvidesTheServiceAndAWorldMayEndBeforeItsObjects) {
  EXPECT_EQ(engine.service<engine::PhysicsWorld>(), physics.get());
  SceneObject& o = object("Box", {0, 0, 0});
  engine::BoxCollider& c = box(o, {1, 1, 1});
  engine::RigidBody& rb = body(o, false);
  EXPECT_EQ(physics->colliderCount(), 1u);
  EXPECT_EQ(physics->rigidBodyCount(), 1u);

  // Only the world goes here. The scene object still owns both components, so c and rb stay valid
  // references.
  physics.reset();
  EXPECT_EQ(engine.service<engine::PhysicsWorld>(), nullptr);
  EXPECT_FALSE(c.isInWorld());
  EXPECT_FALSE(rb.isInWorld());
  runSteps(3);  // nothing steps, nothing breaks
  EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));

  // A new world takes them when they are next enabled.
  physics = engine::PhysicsWorld::install(engine);
  o.setActive(false);
  o.setActive(true);
  EXPECT_TRUE(c.isInWorld());
  EXPECT_EQ(c.attachedRigidBody(), &rb);
  runSteps(5);
  // Gravity is on by default in body(): five steps drop it about 9.81 × 0.02² × 15 = 0.06 m.
  EXPECT_LT(o.transform().position().y, 0.0f);
}

TEST_F(PhysicsWorldTest, TypesAreRegisteredWithTheirFieldsAndTemplatesCopyThem) {
  engine::registerPhysicsTypes();
  const engine::TypeInfo* boxType = engine::TypeRegistry::global().find("BoxCollider");
  ASSERT_NE(boxType, nullptr);
  for (const char* field : {"size", "center", "isTrigger", "friction", "bounciness"})
    EXPECT_NE(boxType->fields->field(field), nullptr) << field;
  for (const char* type : {"RigidBody", "SphereCollider", "CapsuleCollider", "MeshCollider", "CharacterController"})
    EXPECT_NE(engine::TypeRegistry::global().find(type), nullptr) << type;

  engine::Template car("Cars/Car");
  SceneObject& root = car.createObject("Car");
  root.addComponent<engine::RigidBody>().setKinematic(true);
  // The trigger sits on a child and the body on the root, so the copy has to rebuild a link
  // between two objects, not just field values.
  SceneObject& volume = car.createObject("Volume", &root.transform());
  auto& trigger = volume.addComponent<engine::BoxCollider>();
  trigger.setTrigger(true);
  trigger.setSize({2, 1, 4});
  EXPECT_EQ(physics->colliderCount(), 0u);  // templates never join

  SceneObject* copy = engine.instantiate(car, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->transform().child(0)->object().getComponent<engine::BoxCollider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->isTrigger());
  EXPECT_EQ(copied->size(), glm::vec3(2, 1, 4));
  // Compared with the copy's own body: a link still pointing at the template's body would fail.
  EXPECT_EQ(copied->attachedRigidBody(), copy->getComponent<engine::RigidBody>());
  EXPECT_TRUE(copy->getComponent<engine::RigidBody>()->isKinematic());
}

// Carrying: an object's trigger parented under the character moves with the character's body;
// put down, it stands alone again.
TEST_F(PhysicsWorldTest, ReparentedCollidersJoinTheBodyAbove) {
  SceneObject& player = object("Player", {0, 0, 0});
  player.addComponent<engine::CapsuleCollider>();
  engine::RigidBody& rb = body(player, false, false);
  SceneObject& crate = object("Crate", {3, 0, 0});
  engine::BoxCollider& volume = box(crate, {1, 1, 1}, true);
  runSteps(1);
  EXPECT_EQ(volume.attachedRigidBody(), nullptr);

  crate.transform().setParent(&player.transform());
  crate.transform().setLocalPosition({0, 0, 1});
  runSteps(1);
  EXPECT_EQ(volume.attachedRigidBody(), &rb);
  EXPECT_EQ(physics->triggerPairCount(), 0u);  // the character's own parts do not pair

  crate.transform().setParent(nullptr);
  runSteps(1);
  EXPECT_EQ(volume.attachedRigidBody(), nullptr);
  // The crate was not moved away. It still counts as overlapping the character, and now that it
  // has no body in common with it, the two pair.
  EXPECT_EQ(physics->triggerPairCount(), 1u);
}

// The way a car crashes: inside the enter callback it becomes dynamic and gets two forces.
class CrashOnEnter : public engine::Component {
 public:
  // Must be set before the first step that can overlap a crate, because the callback uses it
  // without a null check.
  engine::RigidBody* car = nullptr;
  int crashes = 0;
  void onTriggerEnter(engine::Collider& other) override {
    if (!other.object().compareTag("Crate")) return;  // the car also lands on the floor later
    ++crashes;
    // This has to come before the forces, since a kinematic body ignores them.
    car->setKinematic(false);
    car->setUseGravity(true);
    // The points lie 1 m behind and 1 m ahead of the car's origin, so the torques about x, +300
    // and −300 N·m, cancel and leave a pure 600 N lift.
    car->addForceAtPosition({0, 300, 0}, car->transform().position() + glm::vec3(0, 0, -1));
    car->addForceAtPosition({0, 300, 0}, car->transform().position() + glm::vec3(0, 0, 1));
  }
};

TEST_F(PhysicsWorldTest, CallbacksMaySwitchBodiesAndAddForces) {
  floor();
  SceneObject& crate = object("Crate", {0, 0.5f, 5});
  crate.setTag("Crate");
  box(crate, {1, 1, 1}, true);
  SceneObject& carRoot = object("Car", {0, 0.6f, 0});
  engine::RigidBody& car = body(carRoot, true, false);
  car.setMass(10);
  box(object("Solid", {0, 0, 0}, &carRoot), {1.8f, 1, 3.8f});
  SceneObject& volume = object("Volume", {0, 0, 0}, &carRoot);
  // Reaches down to 0.6 − 0.55 = 0.05 m, clear of the floor while the car is driven.
  box(volume, {2, 1.1f, 4}, true);
  auto& crash = volume.addComponent<CrashOnEnter>();
  crash.car = &car;

  float z = 0;
  // The volume's front is 2 m ahead of the car and the crate's near face is at z = 4.5, so the
  // enter comes at about z = 2.6. The limit of 10 ends the loop if no enter arrives.
  while (car.isKinematic() && z < 10) {
    z += 0.2f;
    carRoot.transform().setPosition({0, 0.6f, z});
    runSteps(1);
  }
  ASSERT_FALSE(car.isKinematic());
  const float y = carRoot.transform().position().y;
  // Forces added in the callback act in the following step, so exactly one step is run before the
  // velocity is checked.
  runSteps(1);
  // 600 N on 10 kg for one step, less gravity: up at 60 × 0.02 − 9.81 × 0.02 m/s.
  EXPECT_NEAR(car.velocity().y, (60 - 9.81f) * kStep, 1e-3f);
  EXPECT_GT(carRoot.transform().position().y, y);
  runSeconds(3);
  // The car left its kinematic state at rest and was lifted straight up, so it stays over the
  // crate and gets no second enter.
  EXPECT_EQ(crash.crashes, 1);
  EXPECT_NEAR(carRoot.transform().position().y, 0.5f, 0.1f);  // back on the floor
}

// Same scene, same steps: the same poses, bit for bit, and the same events in the same order.
std::vector<float> simulatePile(std::vector<std::string>& log) {
  testing_support::TestWorld w(50);
  auto p = engine::PhysicsWorld::install(w.engine);
  int step = 0;
  SceneObject& ground = w.engine.createObject("Floor");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<engine::BoxCollider>().setSize({50, 1, 50});
  SceneObject& zone = w.engine.createObject("Zone");
  zone.transform().setPosition({0, 1, 0});
  auto& zoneVolume = zone.addComponent<engine::BoxCollider>();
  zoneVolume.setTrigger(true);
  zoneVolume.setSize({3, 2, 3});
  // The log keeps a pointer to step, so the loop below must advance this same variable. It counts
  // after each frame, which makes the first frame @0, not @1 as in the fixture.
  zone.addComponent<TriggerLog>(log, step);
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 20; ++i) {
    SceneObject& o = w.engine.createObject("Piece" + std::to_string(i));
    // Staggered columns make the pieces knock into each other: piece 5 starts at (0.3, 6.5, 0.4).
    // Piece 0 starts at y = 1, already inside the zone.
    o.transform().setPosition({0.3f * static_cast<float>(i % 4), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 3)});
    o.addComponent<engine::BoxCollider>();
    o.addComponent<engine::RigidBody>();
    pieces.push_back(&o);
  }
  for (; step < 150; ++step) w.runFrame();
  std::vector<float> poses;
  for (SceneObject* o : pieces) {
    glm::vec3 pos = o->transform().position();
    // Positions only, three floats per piece in creation order; rotations are not compared.
    poses.insert(poses.end(), {pos.x, pos.y, pos.z});
  }
  return poses;
}

TEST(PhysicsDeterminism, SameSceneSameResult) {
  std::vector<std::string> first, second;
  // Vector equality compares the floats exactly, with no tolerance. These calls also fill the two
  // logs, so the checks on them must come after.
  EXPECT_EQ(simulatePile(first), simulatePile(second));
  EXPECT_EQ(first, second);
  // Two empty logs would also be equal, so this makes sure that events were really compared.
  EXPECT_FALSE(first.empty());
}

}  // namespace
}  // namespace physics_test
