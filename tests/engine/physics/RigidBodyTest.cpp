// Rigid bodies: forces over one step, kinematic and dynamic at run time, poses in and out.
#include "tests/engine/physics/PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"

namespace physics_test {
namespace {

using engine::SceneObject;

class RigidBodyTest : public PhysicsTest {};

// A 2 kg unit cube floating at the origin: inertia m/12 × (1 + 1) = 1/3 about every axis.
TEST_F(RigidBodyTest, ForceAtAPointMovesAndSpinsTheBodyOverOneStep) {
  SceneObject& cube = object("Cube", {0, 0, 0});
  box(cube, {1, 1, 1});
  engine::RigidBody& rb = body(cube, false, false);
  rb.setMass(2);
  rb.setAngularDrag(0);

  // (0, 0, 10) N at (1, 0, 0): Δv = 10 × 0.02 / 2 = 0.1 m/s along z;
  // torque r × F = (0, −10, 0) N·m, Δω = −10 × 0.02 / (1/3) = −0.6 rad/s about y.
  rb.addForceAtPosition({0, 0, 10}, {1, 0, 0});
  runSteps(1);
  EXPECT_NEAR(rb.velocity().z, 0.1f, 1e-5f);
  EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-6f);
  EXPECT_NEAR(rb.angularVelocity().y, -0.6f, 1e-4f);
  EXPECT_NEAR(cube.transform().position().z, 0.1f * kStep, 1e-5f);

  // The force is spent: the body coasts, and the transform follows.
  runSteps(49);
  EXPECT_NEAR(rb.velocity().z, 0.1f, 1e-5f);
  EXPECT_NEAR(cube.transform().position().z, 0.1f * kStep * 50, 1e-4f);
  const float turned = glm::angle(cube.transform().rotation());
  EXPECT_NEAR(turned, 0.6f * kStep * 50, 1e-3f);
  EXPECT_LT(glm::axis(cube.transform().rotation()).y, -0.999f);
}

TEST_F(RigidBodyTest, ForcesWithoutAPointAndOnKinematicBodies) {
  SceneObject& a = object("A", {0, 0, 0});
  box(a, {1, 1, 1});
  engine::RigidBody& dynamicBody = body(a, false, false);
  SceneObject& k = object("K", {5, 0, 0});
  box(k, {1, 1, 1});
  engine::RigidBody& kinematic = body(k, true);

  dynamicBody.addForce({50, 0, 0});  // 1 kg: Δv = 1 m/s, no spin
  kinematic.addForce({50, 0, 0});    // ignored
  runSteps(1);
  EXPECT_NEAR(dynamicBody.velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(dynamicBody.angularVelocity()), 0.0f, 1e-6f);
  EXPECT_EQ(k.transform().position(), glm::vec3(5, 0, 0));
}

TEST_F(RigidBodyTest, KinematicToDynamicFallsAndBackStaysPut) {
  SceneObject& car = object("Car", {0, 5, 0});
  box(car, {1, 1, 2});
  engine::RigidBody& rb = body(car, true, false);
  runSeconds(1);
  EXPECT_EQ(car.transform().position(), glm::vec3(0, 5, 0));

  rb.setKinematic(false);
  rb.setUseGravity(true);
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));  // from rest
  runSeconds(0.5f);
  // Semi-implicit Euler: after n steps the drop is g × dt² × n (n + 1) / 2.
  const float drop = 9.81f * kStep * kStep * 25 * 26 / 2;
  EXPECT_NEAR(car.transform().position().y, 5.0f - drop, 1e-3f);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.5f, 1e-3f);

  rb.setKinematic(true);
  const glm::vec3 held = car.transform().position();
  runSeconds(1);
  EXPECT_EQ(car.transform().position(), held);
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
}

TEST_F(RigidBodyTest, AMovingKinematicBodyTurnedDynamicStartsFromRest) {
  SceneObject& car = object("Car", {0, 5, 0});
  box(car, {1, 1, 2});
  engine::RigidBody& rb = body(car, true, false);
  for (int i = 1; i <= 10; ++i) {
    car.transform().setPosition({0.4f * static_cast<float>(i), 5, 0});  // 20 m/s, moved by its transform
    runSteps(1);
  }
  ASSERT_NEAR(rb.velocity().x, 20, 1e-3f);
  rb.setKinematic(false);
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
  runSteps(1);
  EXPECT_NEAR(rb.velocity().x, 0, 1e-5f);
  EXPECT_NEAR(car.transform().position().x, 4, 1e-4f);
}

TEST_F(RigidBodyTest, GravitySwitchAndFrozenRotation) {
  floor();
  SceneObject& floating = object("Floating", {0, 3, 0});
  box(floating, {1, 1, 1});
  body(floating, false, false);
  // A character pushed off-centre stays upright when x and z rotation are frozen.
  SceneObject& upright = object("Upright", {5, 1, 0});
  auto& capsule = upright.addComponent<engine::CapsuleCollider>();
  capsule.setHeight(2);
  engine::RigidBody& character = body(upright, false);
  character.setFreezeRotation(true, false, true);
  character.addForceAtPosition({0, 0, 200}, {5, 1.8f, 0});
  runSeconds(1);
  EXPECT_NEAR(floating.transform().position().y, 3.0f, 1e-6f);
  const glm::vec3 up = upright.transform().rotation() * glm::vec3(0, 1, 0);
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);
  EXPECT_GT(upright.transform().position().z, 0.5f);
}

TEST_F(RigidBodyTest, KinematicFollowsItsTransformAndPushesDynamicBodies) {
  floor();
  SceneObject& pusher = object("Pusher", {-2, 0.5f, 0});
  box(pusher, {1, 1, 1});
  body(pusher, true);
  SceneObject& crate = object("Crate", {0, 0.5f, 0});
  box(crate, {1, 1, 1});
  engine::RigidBody& crateBody = body(crate, false);
  runSteps(10);  // the crate settles
  for (int k = 1; k <= 25; ++k) {
    pusher.transform().setPosition({-2 + 0.1f * static_cast<float>(k), 0.5f, 0});
    runSteps(1);
  }
  // The pusher ends at x = 0.5: the crate was shoved ahead of it.
  EXPECT_GT(crate.transform().position().x, 0.9f);
  EXPECT_GT(crateBody.velocity().x, 1.0f);
}

TEST_F(RigidBodyTest, SettingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  SceneObject& ball = object("Ball", {0, 0, 0});
  ball.addComponent<engine::SphereCollider>();
  engine::RigidBody& rb = body(ball, false, false);
  rb.setVelocity({1, 0, 0});
  runSteps(1);
  ball.transform().setPosition({10, 0, 0});
  ball.transform().setRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  runSteps(1);
  EXPECT_NEAR(ball.transform().position().x, 10 + kStep, 1e-5f);
  EXPECT_NEAR(glm::angle(ball.transform().rotation()), 1.0f, 1e-5f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);
}

TEST_F(RigidBodyTest, ChildCollidersMoveWithTheBodyAndSetItsInertia) {
  // Two unit cubes 2 m either side of the root along x: the body turns slowly about y and z.
  SceneObject& root = object("Dumbbell", {0, 0, 0});
  engine::RigidBody& rb = body(root, false, false);
  rb.setMass(2);
  rb.setAngularDrag(0);
  box(object("Left", {-2, 0, 0}, &root), {1, 1, 1});
  box(object("Right", {2, 0, 0}, &root), {1, 1, 1});
  EXPECT_EQ(root.transform().child(0)->object().getComponent<engine::BoxCollider>()->attachedRigidBody(), &rb);

  // Each cube: 1 kg, own inertia 1/6; offset 2 m adds 4: about y, 2 × (1/6 + 4) = 25/3.
  rb.addTorque({0, 10, 0});
  runSteps(1);
  EXPECT_NEAR(rb.angularVelocity().y, 10 * kStep / (25.0f / 3.0f), 1e-4f);

  rb.setAngularVelocity({0, 0, 0});
  rb.setVelocity({0, 0, 5});
  runSeconds(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(physics->raycast({2, 10, root.transform().position().z}, {0, -1, 0}, 20, engine::Layers::kAll, hit));
  EXPECT_EQ(&hit.collider->object(), &root.transform().child(1)->object());
}

TEST_F(RigidBodyTest, ABodyWithOneColliderTurnsAboutThatCollidersCentre) {
  SceneObject& root = object("Car", {0, 0, 0});
  engine::RigidBody& rb = body(root, false, false);
  box(object("Solid", {0, 0.8f, 2}, &root), {1, 1, 1});
  // Pushed at the collider's centre: it moves without turning.
  rb.addForceAtPosition({10, 0, 0}, {0, 0.8f, 2});
  runSteps(1);
  EXPECT_NEAR(rb.velocity().x, 10 * kStep, 1e-5f);
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-6f);
  EXPECT_NEAR(root.transform().position().x, 10 * kStep * kStep, 1e-6f);
  EXPECT_NEAR(root.transform().position().z, 0.0f, 1e-6f);
}

TEST_F(RigidBodyTest, SwitchingTheBodyOffLeavesItsCollidersStandingAlone) {
  SceneObject& root = object("Car", {0, 0, 0});
  engine::RigidBody& rb = body(root, true);
  engine::BoxCollider& solid = box(object("Solid", {0, 0, 0}, &root), {1, 1, 1});
  EXPECT_EQ(solid.attachedRigidBody(), &rb);
  rb.setEnabled(false);
  EXPECT_EQ(solid.attachedRigidBody(), nullptr);
  EXPECT_TRUE(solid.isInWorld());
  rb.setEnabled(true);
  EXPECT_EQ(solid.attachedRigidBody(), &rb);
}

}  // namespace
}  // namespace physics_test
