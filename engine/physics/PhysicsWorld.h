#pragma once
// The physics world of one engine (Bullet behind it). Install it once:
//
//   auto physics = engine::PhysicsWorld::install(engine);   // service + physics stepper
//
// and destroy it before the engine. Colliders and rigid bodies join the world found through
// engine.service<PhysicsWorld>() when they are enabled and leave when disabled or destroyed.
//
// Each physics step: kinematic bodies and lone colliders take their transforms, the solver runs,
// dynamic bodies write their poses back, then trigger enter/exit callbacks are delivered (derived
// from this step's overlapping pairs against the last step's; never from inside the solver).
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class RigidBody;
class CharacterController;
namespace detail {
class WorldImpl;
}

class PhysicsWorld final : public PhysicsStepper {
 public:
  // Makes a world and sets it as the engine's PhysicsWorld service and physics stepper.
  static std::unique_ptr<PhysicsWorld> install(Engine& engine);
  // A world that is not installed (tools); install() is the usual way.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Engine& engine() const;

  void step(float dt) override;

  glm::vec3 gravity() const;  // (0, −9.81, 0) at first
  void setGravity(glm::vec3 metresPerSecondSquared);

  // Casts see the world as of the last step, plus colliders added since (syncTransforms() first
  // if lone colliders were moved since and must be seen at their new place). A collider counts
  // when its layer is in layerMask; triggers only with hitTriggers. A ray that starts inside a
  // collider does not hit it; nor does a sphere that already overlaps it at the origin.
  // False (and `out` untouched) when nothing is hit or the direction is zero.
  bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
               RaycastHit& out, bool hitTriggers = false) const;
  bool sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                  RaycastHit& out, bool hitTriggers = false) const;

  // Pushes every transform to the world now, as a step would.
  void syncTransforms();

  // Builds what the world keeps for every rigid body and collider of the tree, inactive ones
  // included, without adding them: a pooled object made once then switches on and off in play
  // without building anything (the pieces of a car, say, which first appear when it breaks).
  void prepare(SceneObject& root);

  // For tests and tools.
  size_t colliderCount() const;
  size_t rigidBodyCount() const;
  size_t triggerPairCount() const;  // overlapping trigger pairs after the last step

 private:
  friend class Collider;
  friend class RigidBody;
  friend class CharacterController;

  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
