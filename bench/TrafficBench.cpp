// One frame of heavy traffic at 60 frames a second: 16 lanes, each with a pool of the six car
// templates (96 cars), released every half second while a car is parked, so that nearly all of them
// drive; every second two driving cars crash into each other and another breaks apart, and the cars
// behind them pile into the wrecks. The frame is everything the engine runs without drawing: frame
// updates, sequences and the physics steps that fall in it, with the particle and sound managers of
// the game scene. Measured after a minute of play, when every pool has reached the size it keeps.
//
// The same street with the character and eight objects: the character walks a circle beside the
// roads through the objects, taking, carrying and dropping them, and every second an object that
// is not carried is put down on a lane in front of a driving car, which runs into it (the object
// breaks, the car crashes) until the object is whole again at its start 5 s later.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <memory>
#include <string>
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
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelController.h"
#include "player/GlobalSettings.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "traffic/CarController.h"
#include "traffic/PoolInvariants.h"
#include "traffic/RoadManager.h"

namespace {

using traffic::CarController;
using traffic::RoadManager;
using traffic::RoadScript;

constexpr int kRoads = 4;
constexpr int kLanesPerRoad = 4;
constexpr float kStep = 1.0f / 60;
const char* const kCars[] = {"Cars/Saloon", "Cars/Taxi", "Cars/Police", "Cars/Van", "Cars/Pick-up", "Cars/Bus"};
const char* const kObjects[] = {"Box", "Barrel", "Bench", "Anvil", "Banana", "Burger", "Gold Bar", "Trash Can"};

struct BusyStreet {
  engine::Engine engine;
  std::unique_ptr<engine::PhysicsWorld> physics = engine::PhysicsWorld::install(engine);
  engine::NullAudioDevice audio{engine.time()};
  std::unique_ptr<engine::ui::UiSystem> ui;  // the character's health bar is a canvas
  std::vector<RoadScript*> roads;
  RoadManager* manager = nullptr;
  long frames = 0;
  const bool withCharacter;
  player::PlayerController* character = nullptr;
  std::vector<player::ObjectScript*> objects;
  std::size_t nextObject = 0;
  float heading = 0;
  std::vector<char> wasBroken;  // per object, at the last count
  long objectsBroken = 0, framesCarrying = 0;

  explicit BusyStreet(bool character_) : withCharacter(character_) {
    app::registerAllTypes();
    StandardAssets::SA::Hide::ResetProcessState();
    engine::Resources::global().setRoot(app::defaultAssetsDir() + "/resources");
    engine::Random::seed(11);
    engine.setService<engine::AudioDevice>(&audio);

    engine::SceneObject& ground = engine.createObject("Ground");
    ground.setLayer(engine::Layers::fromName("Ground"));
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({600, 1, 600});
    engine::SceneObject& settingsObject = engine.createObject("Global Settings");
    auto& settings = settingsObject.addComponent<player::GlobalSettings>();
    settings.groundLayer.value = engine::Layers::maskOf(engine::Layers::fromName("Ground"));
    // The game scene's movement tuning.
    settings.joystick = &settingsObject.addComponent<engine::ui::FloatingJoystick>();
    settings.speed = 7;
    settings.rotSpeed = 12;
    settings.speedCurve = engine::Curve::smooth({{0, 0}, {1, 1.5f}, {2, 2.5f}, {3, 3.2f}, {6, 4.5f}});
    engine.createObject("Level").addComponent<level::LevelController>().neededCrashPoint = 1e9f;
    for (const char* effect : {"Effects/Particle Manager", "Effects/Sound Manager"})
      if (engine::TemplateRef t = engine::Resources::global().loadTemplate(effect)) engine.instantiate(*t);

    // Four roads of four lanes along x, 12 m apart (a thrown car seldom lands on the next lane),
    // alternating directions; 400 m long.
    manager = &engine.createObject("Road Manager").addComponent<RoadManager>();
    for (const char* path : kCars) manager->carPrefabs.push_back(engine::Resources::global().loadTemplate(path));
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
      manager->roads.push_back(entry);
      roads.push_back(&road);
    }
    if (withCharacter) addCharacterAndObjects();
    StandardAssets::SA::IsGame(true);
  }

  // The character some 9 m beside the nearest lane, on a circle of radius speed / turn rate with
  // the eight objects on it.
  void addCharacterAndObjects() {
    ui = std::make_unique<engine::ui::UiSystem>(engine);
    StandardAssets::SA::Hide::LoadSettings();  // the text styles of its number
    const float radius = 7.0f / 2.4f;
    const glm::vec3 start{0, 0.5f, -102};
    const glm::vec3 centre = start + glm::vec3(radius, 0, 0);
    if (engine::TemplateRef t = engine::Resources::global().loadTemplate("Player/Character"))
      if (engine::SceneObject* o = engine.instantiate(*t, start, glm::quat(1, 0, 0, 0)))
        character = o->getComponent<player::PlayerController>();
    for (int i = 0; i < 8; ++i) {
      engine::TemplateRef t = engine::Resources::global().loadTemplate(std::string("Objects/") + kObjects[i]);
      if (!t) continue;
      const float a = static_cast<float>(i) * 0.785398f + 0.3f;
      engine::SceneObject* o = engine.instantiate(
          *t, {centre.x - radius * std::cos(a), 0, centre.z - radius * std::sin(a)}, glm::quat(1, 0, 0, 0));
      if (auto* script = o ? o->getComponent<player::ObjectScript>() : nullptr) objects.push_back(script);
    }
    wasBroken.assign(objects.size(), 0);
  }

  // Breaks since the last count, and whether the character carries something; outside the timing.
  void countObjects() {
    bool carrying = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      objectsBroken += objects[i]->isBroken && !wasBroken[i];
      wasBroken[i] = objects[i]->isBroken;
      carrying = carrying || objects[i]->isAtHand;
    }
    framesCarrying += carrying;
  }

  // The character walks on, the finger lifting now and then (a drop); and the next object that is
  // neither carried nor broken goes down on the road in front of a driving car.
  void playCharacter() {
    heading += 0.04f;  // 2.4 radians a second
    engine.input().stickOverride = glm::vec2(std::sin(heading), -std::cos(heading));
    engine.input().pointer.held = true;
    if (frames % 150 == 0) engine.input().releasePointer();
    if (frames % 60 != 45 || objects.empty()) return;
    player::ObjectScript* object = objects[nextObject++ % objects.size()];
    if (object->isAtHand || object->isBroken) return;
    if (CarController* car = drivingCar()) {
      glm::vec3 at = car->transform().position() + car->transform().forward() * 10.0f;
      at.y = 0;
      object->transform().setPosition(at);
      object->isPlaced = true;
    }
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
    if (withCharacter) playCharacter();
    engine.frame(kStep);
  }

  int carsOut() const {
    int n = 0;
    for (const RoadScript* r : roads)
      for (const RoadScript::Lane& l : r->lanes) n += static_cast<int>(l.activeCars.size());
    return n;
  }
};

// Built once for the process and kept while the benchmarks ask for the same street, so that every
// run of a benchmark goes on in the same street; the other street is built when asked for.
// The last one is left to the process's end, as the engine's statics may go before it.
BusyStreet& busyStreet(bool withCharacter) {
  static BusyStreet* street = nullptr;
  if (street && street->withCharacter == withCharacter) return *street;
  delete street;
  street = new BusyStreet(withCharacter);
  BusyStreet* s = street;
  s->frame();  // the pools fill
  // One speed for all, so that no car catches up with the one ahead: the crashes are the planned
  // ones and what follows from them.
  for (RoadScript* road : s->roads)
    for (RoadScript::Lane& lane : road->lanes)
      for (CarController* car : lane.deactiveCars) car->speed = 20;
  for (int i = 0; i < 60 * 60; ++i) s->frame();
  return *s;
}

void runTrafficFrames(benchmark::State& state, bool withCharacter) {
  BusyStreet& street = busyStreet(withCharacter);
  if (withCharacter && (!street.character || street.objects.size() != 8)) {
    state.SkipWithError("the character or an object template did not load");
    return;
  }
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

  street.objectsBroken = street.framesCarrying = 0;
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
    if (withCharacter) street.countObjects();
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
  if (withCharacter) {
    const double seconds = static_cast<double>(std::max<std::int64_t>(frames, 1)) * kStep;
    state.counters["objects_broken_per_s"] = static_cast<double>(street.objectsBroken) / seconds;
    state.counters["carrying_share"] = static_cast<double>(street.framesCarrying) * kStep / seconds;
  }
}

void BM_TrafficFrame_96Cars(benchmark::State& state) { runTrafficFrames(state, false); }
BENCHMARK(BM_TrafficFrame_96Cars)->Unit(benchmark::kMicrosecond);

// The pool check a sanitizer soak runs every frame, over the busy street's 96 cars.
void BM_CheckPools_96Cars(benchmark::State& state) {
  BusyStreet& street = busyStreet(false);
  int faults = 0;
  bench::AllocationMeter meter;
  std::int64_t checks = 0;
  for (auto _ : state) {
    const traffic::PoolFault fault = traffic::checkPools(*street.manager);
    benchmark::DoNotOptimize(fault);
    faults += static_cast<bool>(fault);
    ++checks;
  }
  state.counters["allocs_per_check"] = meter.perFrame(checks);
  state.counters["faults"] = faults;
}
BENCHMARK(BM_CheckPools_96Cars)->Unit(benchmark::kNanosecond);

void BM_TrafficFrame_96Cars_CharacterAndEightObjects(benchmark::State& state) { runTrafficFrames(state, true); }
BENCHMARK(BM_TrafficFrame_96Cars_CharacterAndEightObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
