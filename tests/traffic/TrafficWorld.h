#pragma once
// A street for traffic tests: the game world at one physics step a frame (50 frames a second), a
// ground on the ground layer, the level goal, a road with straight lanes along X and a small car template
// written as data, as the car templates are. A game is being played unless a test says otherwise.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StandardAssets/SA.h"
#include "effects/ParticleManager.h"
#include "effects/SoundManager.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "level/LevelController.h"
#include "player/GlobalSettings.h"
#include "tests/engine/audio/AudioWorld.h"
#include "tests/support/GameWorld.h"
#include "traffic/BrokenPartScript.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"
#include "traffic/RoadScript.h"

namespace traffic_test {

constexpr float kStep = 0.02f;

// A 4 m car: body, trigger volume and solid box on child objects, four wheels (front first),
// three loose pieces, force points front and back.
inline const char* kCarJson = R"({"objects": [
  {"name": "Car", "components": [
    {"type": "RigidBody", "mass": 1, "isKinematic": true, "useGravity": false},
    {"type": "CarController", "fullMesh": 2, "brokenMesh": 3, "wheelParent": 4, "forwardForcePoint": 5,
     "backwardForcePoint": 6, "crashParticlePoint": 5, "breakParticlePoint": 6, "carTrigger": 7, "carCollider": 8}
  ], "children": [
    {"name": "Full Mesh", "id": 2, "components": [{"type": "SkinnedMeshRenderer"}]},
    {"name": "Broken Mesh", "id": 3, "active": false, "children": [
      {"name": "Door", "position": [0.9, 0.8, 0], "components": [
        {"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.1, 0.8, 1.2]}, {"type": "BrokenPartScript"}]},
      {"name": "Bonnet", "position": [0, 1.0, 1.4], "rotation": [10, 0, 0], "components": [
        {"type": "RigidBody"}, {"type": "BoxCollider", "size": [1.6, 0.1, 1.0]}, {"type": "BrokenPartScript"}]},
      {"name": "Wheel", "position": [-0.9, 0.4, -1.3], "scale": [0.5, 0.5, 0.5], "components": [
        {"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.3, 0.8, 0.8]}, {"type": "BrokenPartScript"}]}
    ]},
    {"name": "Wheels", "id": 4, "children": [
      {"name": "Front Left", "position": [-0.9, 0.4, 1.3]}, {"name": "Front Right", "position": [0.9, 0.4, 1.3]},
      {"name": "Back Left", "position": [-0.9, 0.4, -1.3]}, {"name": "Back Right", "position": [0.9, 0.4, -1.3]}
    ]},
    {"name": "Front Point", "id": 5, "position": [0, 0.5, 1.5]},
    {"name": "Back Point", "id": 6, "position": [0, 0.5, -1.5]},
    {"name": "Trigger", "id": 7, "tag": "Car", "position": [0, 0.9, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 1.2, 4.4]},
      {"type": "TriggerScript", "triggerType": "car"}]},
    {"name": "Solid", "id": 8, "tag": "Car", "position": [0, 0.8, 0], "components": [
      {"type": "BoxCollider", "size": [1.8, 1, 4]}]}
  ]}
]})";

struct LaneSpec {
  float z = 0;           // lanes run along X at this Z
  float fromX = -60;     // spawn point
  float toX = 60;        // last path point; endP lies here too
  int pathPoints = 5;    // evenly spaced from fromX to toX
  int walls = 0;
};

class Street {
 public:
  Street() {
    testing_support::GameWorld::useGameAssets();  // the game's layer names
    groundLayer = engine::Layers::fromName("Ground");
    StandardAssets::SA::Hide::ResetProcessState();
    engine::Random::seed(7);
    engine::SceneObject& ground = engine.createObject("Ground");
    ground.setLayer(groundLayer);
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({400, 1, 400});
    engine::SceneObject& settings = engine.createObject("Global Settings");
    settings.addComponent<player::GlobalSettings>().groundLayer.value = engine::Layers::maskOf(groundLayer);
    goal = &engine.createObject("Level").addComponent<level::LevelController>();
    goal->neededCrashPoint = 100;
    // The crash effects and sounds, so that their plays show in the trace.
    auto& particles = engine.createObject("Particle Manager").addComponent<effects::ParticleManager>();
    particles.particleClasses = {{"carCrash", effects::ParticleManager::ParticleType::carCrash, {}},
                                 {"carBreak", effects::ParticleManager::ParticleType::carBreak, {}}};
    engine.setService<engine::AudioDevice>(&audio);
    auto& sounds = engine.createObject("Sound Manager").addComponent<effects::SoundManager>();
    sounds.sounds = {{"carCrash", effects::SoundManager::SoundType::carCrash, {crashClip.get()}},
                     {"gasExplosion", effects::SoundManager::SoundType::gasExplosion, {boomClip.get()}}};
    StandardAssets::SA::IsGame(true);
  }
  ~Street() {
    engine.setService<engine::AudioDevice>(nullptr);
    StandardAssets::SA::Hide::ResetProcessState();
  }

  // A car template named `name` (its root's name) with field overrides on its CarController.
  engine::TemplateRef carTemplate(const std::string& name = "Car", const engine::Json& car = engine::Json::object()) {
    engine::Json doc = engine::Json::parse(kCarJson);
    doc["objects"][0]["name"] = name;
    for (auto& [key, value] : car.items()) doc["objects"][0]["components"][1][key] = value;
    return world.makeTemplate(doc.dump(), name + ".json");
  }

  // A road whose lanes follow the specs; its manager fills them with the templates on the next frame.
  traffic::RoadScript& road(const std::vector<LaneSpec>& lanes, std::vector<engine::TemplateRef> cars,
                            std::vector<traffic::RoadManager::LaneInfo> infos = {}) {
    engine::SceneObject& o = engine.createObject("Road");
    auto& script = o.addComponent<traffic::RoadScript>();
    for (const LaneSpec& spec : lanes) {
      traffic::RoadScript::Lane lane;
      for (int i = 0; i < spec.pathPoints; ++i) {
        const float x = spec.fromX + (spec.toX - spec.fromX) * static_cast<float>(i) / static_cast<float>(spec.pathPoints - 1);
        lane.carPath.push_back(&point("Path", {x, 0, spec.z}, o));
      }
      lane.spawnP = &point("Spawn", {spec.fromX, 0, spec.z}, o);
      lane.endP = &point("End", {spec.toX, 0, spec.z}, o);
      for (int w = 0; w < spec.walls; ++w) lane.walls.push_back(&point("Wall", {0, 0, spec.z}, o).object());
      script.lanes.push_back(std::move(lane));
    }
    manager = &engine.createObject("Road Manager").addComponent<traffic::RoadManager>();
    manager->carPrefabs = std::move(cars);
    traffic::RoadManager::Road r;
    r.roadScript = &script;
    r.useSecondLane = lanes.size() > 1;
    r.useThirdLane = lanes.size() > 2;
    r.useFourthLane = lanes.size() > 3;
    infos.resize(4);
    r.firstLaneInfo = infos[0];
    r.secondLaneInfo = infos[1];
    r.thirdLaneInfo = infos[2];
    r.fourthLaneInfo = infos[3];
    manager->roads.push_back(r);
    return script;
  }

  // The lane's first parked car, put on the road now (as a release would).
  traffic::CarController& release(traffic::RoadScript& road, int lane = 0) {
    traffic::RoadScript::Lane& l = road.lanes[static_cast<std::size_t>(lane)];
    traffic::CarController* car = l.deactiveCars.front();
    car->ActivateCar();
    l.activeCars.push_back(car);
    l.deactiveCars.erase(l.deactiveCars.begin());
    return *car;
  }

  // A crashed car lying still in a pose, as if it had come to rest there.
  void lieStill(traffic::CarController& car, glm::vec3 position, glm::vec3 euler) {
    car.rb->setKinematic(true);
    car.transform().setPosition(position);
    car.transform().setEulerAngles(euler);
  }

  engine::Transform& point(const char* name, glm::vec3 at, engine::SceneObject& parent) {
    engine::SceneObject& p = engine.createObject(name, &parent.transform());
    p.transform().setPosition(at);
    return p.transform();
  }

  void runFrames(int n) { world.runFrames(n); }
  void runSeconds(double s) { world.runFrames(static_cast<int>(std::lround(s / kStep))); }
  std::vector<nlohmann::json> events(const char* name) { return engine.trace().events(name); }

  // Events of a kind whose field `key` equals `value`.
  std::vector<nlohmann::json> events(const char* name, const char* key, const std::string& value) {
    std::vector<nlohmann::json> out;
    for (auto& e : events(name))
      if (e[key] == value) out.push_back(e);
    return out;
  }

  std::unique_ptr<engine::AudioClip> crashClip = testing_support::clipOfSeconds("crash", 0.3f);
  std::unique_ptr<engine::AudioClip> boomClip = testing_support::clipOfSeconds("boom", 0.5f);
  testing_support::GameWorld world{50};
  engine::Engine& engine = world.engine;
  engine::NullAudioDevice audio{engine.time()};
  int groundLayer = -1;
  level::LevelController* goal = nullptr;
  traffic::RoadManager* manager = nullptr;
};

class TrafficWorld : public ::testing::Test, public Street {};

}  // namespace traffic_test
