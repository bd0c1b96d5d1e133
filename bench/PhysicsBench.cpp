// One physics step of a busy street: 100 driving (kinematic) cars, each with a trigger volume
// and a solid box, on five two-lane roads with opposing traffic (the volumes of passing cars
// overlap, so pairs keep entering and leaving); 60 broken pieces resting on the ground beside
// the roads; one character walking. The cars move before each step, as the game moves them in
// its frame update.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kLanes = 10;
constexpr int kCarsPerLane = 10;
constexpr float kLaneLength = 200.0f;
constexpr float kCarSpeed = 20.0f;

struct Street {
  engine::Engine engine;
  std::unique_ptr<engine::PhysicsWorld> physics = engine::PhysicsWorld::install(engine);
  std::vector<engine::SceneObject*> cars;
  engine::RigidBody* character = nullptr;
  float time = 0;

  Street() {
    engine::SceneObject& ground = engine.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({400, 1, 400});

    for (int lane = 0; lane < kLanes; ++lane)
      for (int i = 0; i < kCarsPerLane; ++i) {
        engine::SceneObject& car = engine.createObject("Car");
        car.transform().setPosition(carPosition(lane, i, 0));
        auto& rb = car.addComponent<engine::RigidBody>();
        rb.setKinematic(true);
        rb.setUseGravity(false);
        engine::SceneObject& volume = engine.createObject("Volume", &car.transform());
        volume.transform().setLocalPosition({0, 0.9f, 0});
        auto& trigger = volume.addComponent<engine::BoxCollider>();
        trigger.setTrigger(true);
        trigger.setSize({2.0f, 1.2f, 4.4f});
        engine::SceneObject& solid = engine.createObject("Solid", &car.transform());
        solid.transform().setLocalPosition({0, 0.8f, 0});
        solid.addComponent<engine::BoxCollider>().setSize({1.8f, 1.0f, 4.0f});
        cars.push_back(&car);
      }

    // Pieces between the lanes, where the cars do not reach them.
    for (int i = 0; i < 60; ++i) {
      engine::SceneObject& piece = engine.createObject("Piece");
      const float x = 8.0f * static_cast<float>(i % (kLanes / 2)) - 16.0f + 5.0f;
      piece.transform().setPosition({x, 0.25f + 0.6f * static_cast<float>(i / 30), -30.0f + 1.2f * static_cast<float>(i % 30)});
      piece.addComponent<engine::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
      piece.addComponent<engine::RigidBody>().setMass(2);
    }

    engine::SceneObject& player = engine.createObject("Character");
    player.transform().setPosition({5, 1, 60});  // beside the roads
    player.addComponent<engine::CapsuleCollider>();
    character = &player.addComponent<engine::RigidBody>();
    character->setFreezeRotation(true, false, true);

    // Let the pieces settle and fall asleep, as they do in play.
    for (int i = 0; i < 200; ++i) step();
  }

  // Lane 2r drives +z, lane 2r + 1 drives −z 1.9 m beside it.
  static glm::vec3 carPosition(int lane, int i, float t) {
    const float direction = lane % 2 ? -1.0f : 1.0f;
    float z = std::fmod(static_cast<float>(i) * (kLaneLength / kCarsPerLane) + kCarSpeed * t, kLaneLength);
    const float x = 8.0f * static_cast<float>(lane / 2) - 16.0f + 1.9f * static_cast<float>(lane % 2);
    return {x, 0.0f, direction * (z - kLaneLength / 2)};
  }

  void step() {
    time += kStep;
    for (size_t k = 0; k < cars.size(); ++k)
      cars[k]->transform().setPosition(carPosition(static_cast<int>(k) / kCarsPerLane, static_cast<int>(k) % kCarsPerLane, time));
    character->setVelocity({4.0f * std::cos(time), 0, 4.0f * std::sin(time)});
    physics->step(kStep);
  }
};

void BM_PhysicsStep_100Cars(benchmark::State& state) {
  Street street;
  std::vector<double> samples;
  samples.reserve(1 << 20);
  double pairs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    street.step();
    auto end = std::chrono::steady_clock::now();
    if (samples.size() < samples.capacity()) samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    pairs += static_cast<double>(street.physics->triggerPairCount());
  }
  if (!samples.empty()) {
    auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), mid, samples.end());
    state.counters["median_ms"] = *mid;
  }
  state.counters["trigger_pairs"] = pairs / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_PhysicsStep_100Cars)->Unit(benchmark::kMicrosecond);

}  // namespace
