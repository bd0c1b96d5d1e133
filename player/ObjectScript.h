#pragma once
// A carryable object: lying where the level put it, carried, placed on the ground, or broken into
// pieces for 5 s, after which it is whole again at its start pose.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "effects/ParticleManager.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"

namespace player {

class ObjectScript : public engine::Component {
 public:
  ObjectScript() { ++madeOrFreed_; }
  ~ObjectScript() override { ++madeOrFreed_; }
  ObjectScript(const ObjectScript&) = delete;
  ObjectScript& operator=(const ObjectScript&) = delete;
  // Grows whenever one is made or freed: lists of them kept from frame to frame compare it.
  static std::uint64_t madeOrFreed() { return madeOrFreed_; }

  struct BrokenPartInfo {
    glm::vec3 spawnPos{0.0f};
    glm::quat spawnRot{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // ---- editor-set ----
  effects::ParticleManager::ParticleType particleType = effects::ParticleManager::ParticleType::carCrash;
  float damageToCar = 25;
  glm::vec3 carryOffset{0.0f};
  engine::SceneObject* fullMesh = nullptr;
  engine::SceneObject* brokenMesh = nullptr;  // its direct children are the pieces
  engine::SceneObject* eyes = nullptr;
  engine::Collider* objTrigger = nullptr;

  // ---- state ----
  bool isBroken = false;
  bool isPlaced = false;
  bool isAtHand = false;

  // Ignored while broken. `car` names the breaker in the trace only.
  void BreakTheObject(const engine::SceneObject* car = nullptr);
  // Started by BreakTheObject: whole again at the start pose 5 s later.
  engine::Sequence ActivateAgain();

  static void describe(engine::Fields<ObjectScript>& f) {
    f("particleType", &ObjectScript::particleType)("damageToCar", &ObjectScript::damageToCar)(
        "carryOffset", &ObjectScript::carryOffset)("fullMesh", &ObjectScript::fullMesh)(
        "brokenMesh", &ObjectScript::brokenMesh)("eyes", &ObjectScript::eyes)("objTrigger", &ObjectScript::objTrigger);
  }

 private:
  void onFirstFrame() override;

  std::vector<engine::SceneObject*> brokenParts;
  glm::vec3 spawnPos{0.0f};
  glm::quat spawnRot{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<BrokenPartInfo> brokenPartsSpawnInfo;
  glm::vec3 randomForce{0.0f};
  static inline std::uint64_t madeOrFreed_ = 0;
};

}  // namespace player
