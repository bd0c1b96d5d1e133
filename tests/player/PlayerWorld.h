#pragma once
// A small street for the character's tests: a floor, the scene's movement settings with a joystick,
// the character, and objects and cars built from JSON strings, at 50 frames a second so that every
// frame runs exactly one physics step.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StandardAssets/SA.h"
#include "engine/core/Animator.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/FloatingJoystick.h"
#include "player/GlobalSettings.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"
#include "tests/support/GameWorld.h"

namespace player {

// The character's private state, for reading in tests.
struct PlayerControllerPeer {
  static float curSpeed(const PlayerController& p) { return p.curSpeed; }
  static bool canMove(const PlayerController& p) { return p.canMove; }
  static bool isHitted(const PlayerController& p) { return p.isHitted; }
  static bool boosting(const PlayerController& p) { return p.isSpeedBoostEnabled; }
  static glm::vec3 endPos(const PlayerController& p) { return p.endPos; }
  static glm::vec3 midPos(const PlayerController& p) { return p.midPos; }
  static glm::vec3 startPos(const PlayerController& p) { return p.startPos; }
  static engine::RigidBody* rb(const PlayerController& p) { return p.rb; }
};

// Speed 5, turning 10 a second, and a boost of 2 m/s at level 1, 3 at level 2.
inline const char* kCharacter = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [
    {"type": "RigidBody", "mass": 60, "freezeRotationX": true, "freezeRotationZ": true},
    {"type": "CapsuleCollider", "center": [0, 0.95, 0], "radius": 0.4, "height": 1.8, "friction": 0},
    {"type": "PlayerController", "meshes": [2], "playerCollider": 1, "speedObject": 4, "speedImage": 4,
     "connectPoint": 3, "healthbar": 5, "HealthBarFill": 5, "HealthBarText": 6}
  ], "id": 1, "children": [
    {"name": "Look", "id": 2, "components": [{"type": "Animator"}]},
    {"name": "Carry Point", "id": 3, "position": [0, 2.4, 0]},
    {"name": "Gauge", "id": 4, "rotation": [0, 90, 0], "components": [{"type": "Image", "fillAmount": 0}]},
    {"name": "Health Bar", "id": 5, "position": [0, 3, 0], "components": [{"type": "Image", "fillAmount": 1}]},
    {"name": "Health Text", "id": 6, "components": [{"type": "Text", "text": ""}]}
  ]}]})";

class PlayerWorld : public ::testing::Test {
 protected:
  PlayerWorld() {
    StandardAssets::SA::Hide::ResetProcessState();
    engine::Random::seed(7);
    // A floor whose top is y = 0.
    engine::SceneObject& floor = engine.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().setSize({200, 1, 200});

    engine::SceneObject& settings = engine.createObject("Global Settings");
    settings.setActive(false);
    auto& global = settings.addComponent<GlobalSettings>();
    global.joystick = &settings.addComponent<engine::ui::FloatingJoystick>();
    global.speed = 5;
    global.rotSpeed = 10;
    global.speedCurve = engine::Curve::smooth({{0, 0}, {1, 2}, {2, 3}, {3, 3.5f}});
    settings.setActive(true);

    player = build(kCharacter)->getComponent<PlayerController>();
  }
  ~PlayerWorld() override { StandardAssets::SA::Hide::ResetProcessState(); }

  // A live copy of the first root of a JSON template, placed.
  engine::SceneObject* build(const std::string& json, glm::vec3 position = glm::vec3(0.0f),
                             glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    engine::TemplateRef t = world.makeTemplate(json);
    return t ? engine.instantiate(*t, position, rotation) : nullptr;
  }

  // An object with a 1 m trigger volume at its feet, whole mesh and eyes, and three pieces.
  engine::SceneObject* object(const std::string& name, glm::vec3 position, float yaw = 0) {
    std::string json = R"({"objects": [{"name": ")" + name + R"(", "components": [
        {"type": "ObjectScript", "damageToCar": 40, "carryOffset": [0, 0.5, 0], "fullMesh": 2, "brokenMesh": 3,
         "eyes": 4, "objTrigger": 5}], "children": [
        {"name": "Full", "id": 2}, {"name": "Broken", "id": 3, "active": false, "children": [
          {"name": "Piece 1", "position": [0.2, 0.3, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "BrokenPartScript"}]},
          {"name": "Piece 2", "position": [-0.2, 0.3, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "BrokenPartScript"}]},
          {"name": "Piece 3", "position": [0, 0.6, 0.1], "rotation": [0, 45, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "BrokenPartScript"}]}]},
        {"name": "Eyes", "id": 4},
        {"name": "Trigger", "id": 5, "components": [
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [1, 1, 1]},
          {"type": "TriggerScript", "triggerType": "crashObject"}]}]}]})";
    return build(json, position, engine::eulerRotation({0, yaw, 0}));
  }

  // A car body tagged "Car" and its trigger volume in front, moved by setting its position.
  engine::SceneObject* car(const std::string& name, glm::vec3 position, float damageToPlayer = 25) {
    std::string json = R"({"objects": [{"name": ")" + name + R"(", "components": [
        {"type": "RigidBody", "isKinematic": true},
        {"type": "CarController", "damageToPlayer": )" + std::to_string(damageToPlayer) + R"(, "damageToCar": 30}], "children": [
        {"name": "Body", "tag": "Car", "components": [{"type": "BoxCollider", "center": [0, 0.8, 0], "size": [2, 1.4, 4]}]},
        {"name": "Trigger", "components": [
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.8, 2.2], "size": [2, 1.2, 0.6]},
          {"type": "TriggerScript", "triggerType": "car"}]}]}]})";
    return build(json, position);
  }

  void stick(glm::vec2 d) { engine.input().stickOverride = d; }
  void releaseStick() { engine.input().stickOverride.reset(); }
  void play() { StandardAssets::SA::IsGame(true); }
  void runFrames(int n) { world.runFrames(n); }
  void runSeconds(float s) { runFrames(static_cast<int>(std::lround(s * 50))); }
  // The finger leaves the screen during the next frame, and stays off it for one more.
  void liftFinger() {
    engine.input().beginFrame();
    engine.input().pointer.held = true;
    engine.input().releasePointer();
    releaseStick();
    engine.frame(world.frameStep());
    runFrames(1);
  }
  // Walks with the stick until `done` holds (at most `seconds`).
  template <class Done>
  bool walkUntil(glm::vec2 d, Done done, float seconds = 5) {
    stick(d);
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
      runFrames(1);
      if (done()) return true;
    }
    return false;
  }

  glm::vec3 position() const { return player->transform().position(); }
  engine::Animator& anim() const { return *player->anim; }
  engine::RigidBody& body() const { return *PlayerControllerPeer::rb(*player); }
  std::vector<nlohmann::json> events(const char* name) const { return engine.trace().events(name); }

  testing_support::GameWorld world{50};
  engine::Engine& engine = world.engine;
  PlayerController* player = nullptr;
};

}  // namespace player
