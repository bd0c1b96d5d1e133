#pragma once
// A car of the traffic. Driving: put on its lane by the road, it follows the lane's path points,
// shrinks away at the end and parks itself in its lane's pool. Crashing: it counts crash points,
// dents, is thrown by random forces, then either gets back on its wheels and steers onto its lane
// or breaks apart into pieces and parks 5 s later.
//
// While driving or correcting the rigid body is kinematic without gravity and the transform is
// moved directly; only a crash hands the car to the physics engine for a while.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Collider.h"

namespace engine {
class MeshRenderer;
class RigidBody;
}  // namespace engine

namespace traffic {

class RoadScript;

class CarController : public engine::Component {
 public:
  struct BrokenPartInfo {
    glm::vec3 spawnPos{0.0f};
    glm::quat spawnRot{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // ---- editor-set ----
  float speed = 20;  // m/s; also sets the wheel spin, the shrink rate and the extra fall
  float hp = 100;    // back to 100 whenever the car parks
  float crashPoint = 5;
  float damageToPlayer = 25;
  float damageToCar = 25;
  engine::Transform* forwardForcePoint = nullptr;
  engine::Transform* backwardForcePoint = nullptr;
  engine::SceneObject* fullMesh = nullptr;    // blend shape 0 of its renderer is the dent
  engine::SceneObject* brokenMesh = nullptr;  // its direct children are the pieces
  engine::SceneObject* wheelParent = nullptr;  // the first two children are the front wheels
  engine::Transform* crashParticlePoint = nullptr;
  engine::Transform* breakParticlePoint = nullptr;

 private:
  std::vector<engine::SceneObject*> brokenParts;
  std::vector<engine::Transform*> frontWheels;
  std::vector<engine::Transform*> backWheels;

 public:
  engine::Collider* carTrigger = nullptr;
  engine::Collider* carCollider = nullptr;

  // ---- state ----
  engine::RigidBody* rb = nullptr;
  float curSpeed = 0;  // speed on the first frame, 10 after each crash, then growing back

 private:
  std::vector<BrokenPartInfo> brokenPartsSpawnInfo;
  bool partsCollected_ = false;

 public:
  float c = 0;  // lateral coordinate of front wheel 0 at the last crash; the wheels aim along it
  glm::vec3 wheelRotate{0.0f};
  glm::quat afterCrashRotFix{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat afterCrashWheelRotFix{1.0f, 0.0f, 0.0f, 0.0f};
  bool controlXafterCrash = false;
  bool controlZafterCrash = false;
  float groundTimer = 0;
  bool isMoving = false;
  bool isCrashed = false;
  bool isBroken = false;
  bool isCorrectingPath = false;
  bool scaleDown = false;
  RoadScript* myRoad = nullptr;
  std::int32_t myLaneNumber = 0;
  glm::vec3 mySpawnPoint{0.0f};
  glm::vec3 myEndPoint{0.0f};
  glm::vec3 closestPathPoint{0.0f};
  glm::vec3 closestPathForWheel{0.0f};
  const std::vector<engine::Transform*>* myPath = nullptr;  // the lane's own list, not a copy
  std::int32_t curPathIndex = 1;
  glm::vec3 randomForce{0.0f};
  CarController* crashedCar = nullptr;
  std::array<std::int32_t, 2> upArray{1, 2};
  std::array<std::int32_t, 4> sideArray{-2, -1, 1, 2};
  engine::SequenceHandle afterCrashCoro;
  bool isMovingZAxis = false;

  // ---- driving ----
  void GetMyRoad(RoadScript* road, int myLane, const std::vector<engine::Transform*>& path);
  void ActivateCar();
  // Parks the car after `delay` seconds; started with the car itself as host.
  engine::Sequence DeactivateCar(float delay);
  void StopTheCar();
  void ContinueTheCar();

  // ---- crashing ----
  // Counts a crash taking `damage` from hp. `car` is the crash partner the car remembers, so that
  // repeated reports of one car contact count once; none for objects and the ground check.
  void CrashControl(float damage, CarController* car = nullptr);
  void GroundAndRotationCheck();

  // Builds ahead what the car needs in play (the physics of its pieces, room for its sequences),
  // so that no crash, break or parking allocates. Called once, when the pools are filled.
  void prepareForPlay();

  const std::vector<engine::SceneObject*>& pieces() const { return brokenParts; }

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

 private:
  std::vector<engine::SequenceReservation> sequenceRoom_;  // held while the car lives (prepareForPlay)
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;
  // The lists of pieces and wheels, filled once: ahead of play, or on the first frame.
  void CollectParts();

  void Move();
  void CheckPath();
  void CorrectPath();
  void ShowTextRandomaly();
  void ApplyTheForce();
  void BreakTheCar();
  engine::Sequence AfterCrashControl();

  engine::RigidBody* body();
  engine::MeshRenderer* dentRenderer();
  void park();

  engine::MeshRenderer* fullMeshRenderer_ = nullptr;
};

}  // namespace traffic
