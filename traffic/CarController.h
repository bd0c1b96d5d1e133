#pragma once
// A car of the traffic. Driving: put on its lane by the road, it follows the lane's path points,
// shrinks away at the end and parks itself in its lane's pool. Crashing: it counts crash points,
// dents, is thrown by random forces, then either gets back on its wheels and steers onto its lane
// or breaks apart into pieces and parks 5 s later.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"

namespace traffic {

class RoadScript;

class CarController : public engine::Component {
 public:
  struct BrokenPartInfo {
    glm::vec3 spawnPos{0.0f};
    glm::quat spawnRot{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // ---- editor-set ----
  float speed = 20;
  float hp = 100;
  float crashPoint = 5;
  float damageToPlayer = 25;
  float damageToCar = 25;
  engine::Transform* forwardForcePoint = nullptr;
  engine::Transform* backwardForcePoint = nullptr;
  engine::SceneObject* fullMesh = nullptr;
  engine::SceneObject* brokenMesh = nullptr;
  engine::SceneObject* wheelParent = nullptr;
  engine::Transform* crashParticlePoint = nullptr;
  engine::Transform* breakParticlePoint = nullptr;
  engine::Collider* carTrigger = nullptr;
  engine::Collider* carCollider = nullptr;

  // ---- state ----
  bool isBroken = false;
  std::vector<engine::Transform*> myPath;  // the lane's own list (see GetMyRoad)

  void GetMyRoad(RoadScript* road, int myLane, const std::vector<engine::Transform*>& path);
  void ActivateCar();
  engine::Sequence DeactivateCar(float delay);
  void StopTheCar();
  void ContinueTheCar();
  void CrashControl(float damage, CarController* car = nullptr);
  void GroundAndRotationCheck();

  static void describe(engine::Fields<CarController>& f) {
    f("speed", &CarController::speed)("hp", &CarController::hp)("crashPoint", &CarController::crashPoint)(
        "damageToPlayer", &CarController::damageToPlayer)("damageToCar", &CarController::damageToCar)(
        "forwardForcePoint", &CarController::forwardForcePoint)(
        "backwardForcePoint", &CarController::backwardForcePoint)("fullMesh", &CarController::fullMesh)(
        "brokenMesh", &CarController::brokenMesh)("wheelParent", &CarController::wheelParent)(
        "crashParticlePoint", &CarController::crashParticlePoint)(
        "breakParticlePoint", &CarController::breakParticlePoint)("carTrigger", &CarController::carTrigger)(
        "carCollider", &CarController::carCollider);
  }
};

}  // namespace traffic
