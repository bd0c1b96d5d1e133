#pragma once
// Internal to the physics layer: the Bullet world behind PhysicsWorld and the bookkeeping that
// ties colliders and rigid bodies to it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsState.h"
#include "engine/physics/detail/TriggerPairs.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Engine;
class CharacterController;
class PhysicsWorld;
class RigidBody;
}  // namespace engine

namespace engine::detail {

// The engine's physics world for a component that is joining it; null (said once in the log)
// when none is installed.
PhysicsWorld* worldFor(Component& c, const char* what);

class WorldImpl {
 public:
  explicit WorldImpl(Engine& engine);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  Engine& engine;

  // ---- colliders (WorldColliders.cpp)
  // States and shapes of a tree's bodies and colliders, inactive ones included, built now.
  void prepare(SceneObject& root, PhysicsWorld& world);
  // Takes what prepare put in the world out again: all of it before a step or a move, one object
  // when it joins for real or goes.
  void endWarming();
  void stopWarming(btCollisionObject* o);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void forgetCollider(Collider& c);  // destroyed: its state goes, its Bullet objects at the next step
  void colliderChanged(Collider& c);
  RigidBody* attachedBody(const Collider& c) const;

  // ---- rigid bodies (WorldBodies.cpp)
  void addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  void forgetBody(RigidBody& rb);
  void setMotion(BodyState& b, Motion motion);
  void applyGravitySetting(BodyState& b);
  void applyBodySettings(BodyState& b);
  void updateMass(BodyState& b);

  // ---- steps (WorldStep.cpp)
  void step(float dt);
  void syncTransforms();

  // ---- casts (WorldQueries.cpp)
  bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& out,
               bool hitTriggers) const;
  bool sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                  RaycastHit& out, bool hitTriggers) const;

  // ---- character controller (CharacterMotion.cpp)
  std::uint32_t moveCharacter(CharacterController& cc, glm::vec3 displacement);

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  size_t triggerPairCount() const { return pairs_.overlapping(); }
  glm::vec3 gravity() const;
  void setGravity(glm::vec3 g);

 private:
  void place(ColliderState& s);
  void unplace(ColliderState& s);
  void resolve(ColliderState& s);  // re-attach when the body it belongs to changed
  BodyState* findBody(const Collider& c) const;
  BodyState* findBodyIncludingInactive(const Collider& c) const;
  BodyState& ensureBodyState(RigidBody& rb);
  ColliderState& ensureColliderState(Collider& c);
  void rebuildShape(ColliderState& s, glm::vec3 scale);
  void configureOwnObject(ColliderState& s);
  void readd(btCollisionObject& o);
  void adoptColliders(BodyState& b);
  void releaseColliders(BodyState& b);
  void bodyShapeChanged(BodyState& b);
  void applyMotion(BodyState& b);
  void syncBeforeStep();
  void syncBody(BodyState& b);
  void syncCollider(ColliderState& s);
  void writeBack();
  void deliverTriggerEvents();
  // A ray against the lone colliders its layers take, when there are only a few; false (nothing
  // tested) when the broadphase should look instead.
  bool rayTestFew(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool hitTriggers,
                  btCollisionWorld::RayResultCallback& cb) const;
  // The lone colliders a ray's layers take, kept while no collider joins, leaves, moves into or out
  // of a body or changes layer (a crashed car casts six rays a step for the ground).
  struct FewColliders {
    static constexpr std::size_t kRoom = 8;
    std::uint64_t version = 0, layerChanges = 0;
    std::uint32_t mask = 0;
    bool hitTriggers = false;
    bool valid = false;
    bool few = false;  // false: more than kRoom, or a body's child among them
    std::size_t count = 0;
    std::array<btCollisionObject*, kRoom> objects{};
  };
  const FewColliders& fewColliders(std::uint32_t layerMask, bool hitTriggers) const;
  btTransform colliderWorldTransform(const ColliderState& s, const WorldPose& pose) const;
  glm::vec3 depenetrate(ColliderState& s, glm::vec3 centre, float skin);
  glm::vec3 slide(ColliderState& s, const CharacterController& cc, glm::vec3 centre, glm::vec3 move,
                  std::uint32_t& flags);

  PairFilter filter_;  // before the world, which keeps a pointer to it
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};

  std::vector<std::unique_ptr<ColliderState>> colliderStates_;  // every collider that joined once
  // States of destroyed colliders, freed at the next step: events of this step may still name them.
  std::vector<std::unique_ptr<ColliderState>> released_;
  std::vector<ColliderState*> colliders_;                       // registered ones
  std::vector<std::unique_ptr<BodyState>> bodyStates_;
  std::vector<BodyState*> bodies_;
  std::vector<Collider*> scratchColliders_;
  std::vector<RigidBody*> scratchBodies_;
  std::vector<btCollisionObject*> scratchObjects_;
  std::vector<btCollisionObject*> warming_;  // prepared objects in the world until the next step
  std::vector<ColliderState*> scratchStates_;
  std::uint32_t nextColliderId_ = 1;
  std::uint64_t collidersVersion_ = 1;  // counts colliders joining, leaving and moving between bodies
  mutable FewColliders fewColliders_;
  std::uint64_t seenHierarchy_ = 0;
  TriggerPairs pairs_;
};

}  // namespace engine::detail
