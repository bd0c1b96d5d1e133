// One frame of heavy traffic at 60 frames a second: 16 lanes, each with a pool of the six car
// templates (96 cars), released every half second while a car is parked, so that nearly all of them
// drive; every second two driving cars crash into each other and another breaks apart, and the cars
// behind them pile into the wrecks. The frame is everything the engine runs without drawing: frame
// updates, sequences and the physics steps that fall in it, with the particle and sound managers of
// the game scene. Measured after a minute of play, when every pool has reached the size it keeps.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "StandardAssets/SA.h"
#include "app/GameSetup.h"
#include "bench/AllocCounter.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/LevelController.h"
#include "player/GlobalSettings.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"

namespace {

using traffic::CarController;
using traffic::RoadManager;
using traffic::RoadScript;

constexpr int kRoads = 4;
constexpr int kLanesPerRoad = 4;
constexpr float kStep = 1.0f / 60;
const char* const kCars[] = {"Cars/Saloon", "Cars/Taxi", "Cars/Police", "Cars/Van", "Cars/Pick-up", "Cars/Bus"};

struct BusyStreet {
  engine::Engine engine;
  std::unique_ptr<engine::PhysicsWorld> physics = engine::PhysicsWorld::install(engine);
  engine::NullAudioDevice audio{engine.time()};
  std::vector<RoadScript*> roads;
  long frames = 0;

  BusyStreet() {
    app::registerAllTypes();
    StandardAssets::SA::Hide::ResetProcessState();
    engine::Resources::global().setRoot(app::defaultAssetsDir() + "/resources");
    engine::Random::seed(11);
    engine.setService<engine::AudioDevice>(&audio);

    engine::SceneObject& ground = engine.createObject("Ground");
    ground.setLayer(engine::Layers::fromName("Ground"));
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({600, 1, 600});
    engine.createObject("Global Settings").addComponent<player::GlobalSettings>().groundLayer.value =
        engine::Layers::maskOf(engine::Layers::fromName("Ground"));
    engine.createObject("Level").addComponent<level::LevelController>().neededCrashPoint = 1e9f;
    for (const char* manager : {"Effects/Particle Manager", "Effects/Sound Manager"})
      if (engine::TemplateRef t = engine::Resources::global().loadTemplate(manager)) engine.instantiate(*t);

    // Four roads of four lanes along x, 12 m apart (a thrown car seldom lands on the next lane),
    // alternating directions; 400 m long.
    auto& manager = engine.createObject("Road Manager").addComponent<RoadManager>();
    for (const char* path : kCars) manager.carPrefabs.push_back(engine::Resources::global().loadTemplate(path));
    for (int r = 0; r < kRoads; ++r) {
      engine::SceneObject& o = engine.createObject("Road");
      auto& road = o.addComponent<RoadScript>();
      RoadManager::Road entry;
      entry.roadScript = &road;
      entry.useSecondLane = entry.useThirdLane = entry.useFourthLane = true;
      entry.firstLaneInfo = entry.secondLaneInfo = entry.thirdLaneInfo = entry.fourthLaneInfo = {0.5f, 0};
      for (int l = 0; l < kLanesPerRoad; ++l) {
        const float z = 12.0f * static_cast<float>(r * kLanesPerRoad + l) - 90;
        const float from = l % 2 ? 200.0f : -200.0f;
        RoadScript::Lane lane;
        for (int i = 0; i <= 8; ++i) {
          engine::SceneObject& p = engine.createObject("Point", &o.transform());
          p.transform().setPosition({from - from * static_cast<float>(i) / 4, 0, z});
          lane.carPath.push_back(&p.transform());
        }
        lane.spawnP = lane.carPath.front();
        lane.endP = lane.carPath.back();
        road.lanes.push_back(std::move(lane));
      }
      manager.roads.push_back(entry);
      roads.push_back(&road);
    }
    StandardAssets::SA::IsGame(true);
  }

  // A driving car of a random lane, or null when the lane has none.
  CarController* drivingCar() {
    RoadScript::Lane& lane = roads[static_cast<std::size_t>(engine::Random::range(0, kRoads))]
                                 ->lanes[static_cast<std::size_t>(engine::Random::range(0, kLanesPerRoad))];
    for (CarController* car : lane.activeCars)
      if (car->isMoving && !car->isCrashed && !car->isBroken) return car;
    return nullptr;
  }

  void frame() {
    ++frames;
    if (frames % 60 == 0) {
      // Two cars crash into each other, as their trigger volumes report it.
      CarController* a = drivingCar();
      CarController* b = drivingCar();
      if (a && b && a != b) {
        a->CrashControl(b->damageToCar, a);
        b->CrashControl(a->damageToCar, b);
      }
    } else if (frames % 60 == 30) {
      if (CarController* c = drivingCar()) c->CrashControl(c->hp);
    }
    engine.input().beginFrame();
    engine.frame(kStep);
  }

  int carsOut() const {
    int n = 0;
    for (const RoadScript* r : roads)
      for (const RoadScript::Lane& l : r->lanes) n += static_cast<int>(l.activeCars.size());
    return n;
  }
};

// Built once for the process, so that every run of the benchmark goes on in the same street.
BusyStreet& busyStreet() {
  static BusyStreet* street = [] {
    auto* s = new BusyStreet;
    s->frame();  // the pools fill
    // One speed for all, so that no car catches up with the one ahead: the crashes are the planned
    // ones and what follows from them.
    for (RoadScript* road : s->roads)
      for (RoadScript::Lane& lane : road->lanes)
        for (CarController* car : lane.deactiveCars) car->speed = 20;
    for (int i = 0; i < 60 * 60; ++i) s->frame();
    return s;
  }();
  return *street;
}

void BM_TrafficFrame_96Cars(benchmark::State& state) {
  BusyStreet& street = busyStreet();
  StandardAssets::SA::IsGame(true);
  // Wall time per frame, and the thread's own CPU time (what the frame costs when other work on the
  // machine takes turns with it).
  std::vector<double> samples, cpuSamples;
  samples.reserve(1 << 20);
  cpuSamples.reserve(1 << 20);
  auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
  };
  double out = 0;
  const std::size_t sequenceFrames = engine::sequenceFramesFromHeap();

  bench::AllocationMeter meter;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const double cpuStart = cpuNow();
    const auto start = std::chrono::steady_clock::now();
    street.frame();
    const auto end = std::chrono::steady_clock::now();
    const double cpuEnd = cpuNow();
    if (samples.size() < samples.capacity()) {
      samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      cpuSamples.push_back(cpuEnd - cpuStart);
    }
    ++frames;
    out += street.carsOut();
  }
  StandardAssets::SA::IsGame(false);  // other benchmarks of the process start from a menu
  state.counters["allocs_per_frame"] = meter.perFrame(frames);
  state.counters["sequence_frames_made"] = static_cast<double>(engine::sequenceFramesFromHeap() - sequenceFrames);
  state.counters["cars_out"] = out / static_cast<double>(std::max<std::int64_t>(frames, 1));
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
  };
  state.counters["median_ms"] = median(samples);
  state.counters["median_cpu_ms"] = median(cpuSamples);
}
BENCHMARK(BM_TrafficFrame_96Cars)->Unit(benchmark::kMicrosecond);

}  // namespace
