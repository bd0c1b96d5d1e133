#pragma once
// A physics world that speaks in steps and seconds: at 50 frames a second every frame runs
// exactly one physics step, so step n of a test is frame n.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

constexpr float kStep = 0.02f;

// Writes "<own object> enter|exit <other collider's object> @<step>" for every trigger callback.
class TriggerLog : public engine::Component {
 public:
  TriggerLog(std::vector<std::string>& out, const int& step) : out_(&out), step_(&step) {}
  void onTriggerEnter(engine::Collider& other) override { write("enter", other); }
  void onTriggerExit(engine::Collider& other) override { write("exit", other); }

 private:
  void write(const char* what, engine::Collider& other) {
    if (out_) out_->push_back(object().name() + " " + what + " " + other.object().name() + " @" + std::to_string(*step_));
  }
  std::vector<std::string>* out_ = nullptr;
  const int* step_ = nullptr;
};

class PhysicsTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world{50};
  engine::Engine& engine = world.engine;
  std::unique_ptr<engine::PhysicsWorld> physics = engine::PhysicsWorld::install(engine);
  std::vector<std::string> events;
  int step = 0;

  void runSteps(int n) {
    for (int i = 0; i < n; ++i) {
      ++step;
      world.runFrame();
    }
  }
  void runSeconds(float s) { runSteps(static_cast<int>(std::lround(s / kStep))); }

  engine::SceneObject& object(const std::string& name, glm::vec3 position, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = engine.createObject(name, parent ? &parent->transform() : nullptr);
    o.transform().setLocalPosition(position);
    return o;
  }
  void logTriggers(engine::SceneObject& o) { o.addComponent<TriggerLog>(events, step); }

  engine::BoxCollider& box(engine::SceneObject& o, glm::vec3 size, bool trigger = false) {
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }
  engine::RigidBody& body(engine::SceneObject& o, bool kinematic, bool gravity = true) {
    auto& b = o.addComponent<engine::RigidBody>();
    b.setKinematic(kinematic);
    b.setUseGravity(gravity);
    return b;
  }
  // A wide static floor whose top is y = 0.
  engine::BoxCollider& floor() {
    engine::SceneObject& o = object("Floor", {0, -0.5f, 0});
    return box(o, {100, 1, 100});
  }
};

inline std::vector<std::string> taken(std::vector<std::string>& v) {
  std::vector<std::string> out;
  out.swap(v);
  return out;
}

}  // namespace physics_test
