// Objects that are made once and switched on and off in play (a car and its pieces): built ahead
// with prepare, and recycling Bullet's memory, so that their comings and goings take nothing new.
#include <gtest/gtest.h>

#include "engine/physics/detail/BulletMemory.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::SceneObject;

class PooledObjectsTest : public PhysicsTest {
 protected:
  PooledObjectsTest() {
    floor();
    car = &object("Car", {0, 0.5f, 0});
    carBody = &body(*car, true, false);
    box(object("Solid", {0, 0.3f, 0}, car), {1.8f, 1, 4});
    box(object("Volume", {0, 0.4f, 0}, car), {2, 1.2f, 4.4f}, true);
    pieces = &object("Pieces", {0, 0, 0}, car);
    pieces->setActive(false);
    for (int i = 0; i < 6; ++i) {
      SceneObject& p = object("Piece", {0, 1.05f, 0.6f * static_cast<float>(i) - 1.5f}, pieces);
      box(p, {0.4f, 0.4f, 0.4f});
      body(p, false);
    }
  }
  // Released, crashed and thrown, broken into pieces that fly, then parked.
  void cycle() {
    car->setActive(true);
    runSteps(5);
    carBody->setKinematic(false);
    carBody->setUseGravity(true);
    carBody->addForce({0, 400, 0});
    runSteps(10);
    carBody->setKinematic(true);
    pieces->setActive(true);
    for (engine::Transform* p : pieces->transform().children())
      p->object().getComponent<engine::RigidBody>()->setVelocity({1, 4, -2});
    runSteps(40);
    pieces->setActive(false);
    car->setActive(false);
    car->transform().setPosition({0, 0.5f, 0});
    runSteps(2);
  }

  SceneObject* car = nullptr;
  engine::RigidBody* carBody = nullptr;
  SceneObject* pieces = nullptr;
};

TEST_F(PooledObjectsTest, PreparedPiecesAppearFallAndRestLikeAnyOthers) {
  // Beside the car, on the floor.
  pieces->transform().setParent(nullptr);
  pieces->transform().setPosition({5, 0, 0});
  physics->prepare(*pieces);
  EXPECT_FALSE(pieces->transform().child(0)->object().getComponent<engine::RigidBody>()->isInWorld());
  pieces->setActive(true);
  runSeconds(2);
  for (engine::Transform* p : pieces->transform().children()) {
    EXPECT_TRUE(p->object().getComponent<engine::RigidBody>()->isInWorld());
    EXPECT_NEAR(p->position().y, 0.2f, 0.01f) << "resting on the floor";
  }
}

TEST_F(PooledObjectsTest, APreparedObjectCanGoBeforeItEverJoinsOrAfterTheWorld) {
  physics->prepare(*car);
  engine.destroy(pieces->transform().child(0)->object());
  runSteps(2);
  pieces->setActive(true);
  runSteps(2);
  physics.reset();  // the rest outlives the world
  runSteps(2);
}

TEST_F(PooledObjectsTest, RecyclingTakesNoNewMemoryForBulletOnceItHasBeenThatBusy) {
  physics->prepare(*car);
  cycle();
  cycle();
  const std::size_t before = engine::detail::bulletBlocksFromHeap();
  ASSERT_GT(before, 0u) << "Bullet takes its memory from the pool";
  for (int i = 0; i < 10; ++i) cycle();
  EXPECT_EQ(engine::detail::bulletBlocksFromHeap(), before);
}

}  // namespace
}  // namespace physics_test
