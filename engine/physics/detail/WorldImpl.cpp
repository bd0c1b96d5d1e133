#include "engine/physics/detail/WorldImpl.h"

#include <string>

#include <LinearMath/btQuickprof.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {

PhysicsWorld* worldFor(Component& c, const char* what) {
  PhysicsWorld* w = c.engine().service<PhysicsWorld>();
  // Said once: a scene without physics is fine for tools and some tests.
  static bool warned = false;
  if (!w && !warned) {
    warned = true;
    log::warning(std::string(what) + " without a physics world: install one with PhysicsWorld::install(engine)",
                 &c.object());
  }
  return w;
}

namespace {
void noProfileZone(const char*) {}
void noProfileZoneLeave() {}
}  // namespace

WorldImpl::WorldImpl(Engine& e) : engine(e) {
  // Bullet's own profiler reads the clock at every zone of a step, and nothing reads its figures.
  btSetCustomEnterProfileZoneFunc(&noProfileZone);
  btSetCustomLeaveProfileZoneFunc(&noProfileZoneLeave);
  world_.getPairCache()->setOverlapFilterCallback(&filter_);
  world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Static colliders are refreshed by hand when they move; sleeping bodies need no refresh.
  world_.setForceUpdateAllAabbs(false);
  // Moving bounds reach ahead along the motion by half their size, so that a body at speed is
  // re-sorted in the broadphase every few steps rather than at every one.
  broadphase_.setVelocityPrediction(1.0f);
  seenHierarchy_ = e.hierarchyVersion();
  colliderStates_.reserve(512);
  colliders_.reserve(512);
  bodyStates_.reserve(256);
  bodies_.reserve(256);
  scratchColliders_.reserve(64);
  scratchStates_.reserve(64);
}

WorldImpl::~WorldImpl() {
  endWarming();
  // Components may outlive the world: unlink them, so that they simply stop being simulated.
  for (auto& s : colliderStates_) {
    unplace(*s);
    if (s->collider) {
      s->collider->state_ = nullptr;
      s->collider->world_ = nullptr;
    }
  }
  for (auto& b : bodyStates_) {
    if (b->registered) world_.removeRigidBody(b->body.get());
    b->rigidBody->state_ = nullptr;
    b->rigidBody->world_ = nullptr;
  }
}

glm::vec3 WorldImpl::gravity() const { return toGlm(world_.getGravity()); }

void WorldImpl::setGravity(glm::vec3 g) {
  world_.setGravity(toBt(g));  // also every body that uses the world's gravity
  for (BodyState* b : bodies_)
    if (b->motion == Motion::Dynamic) b->body->activate();
}

btTransform WorldImpl::colliderWorldTransform(const ColliderState& s, const WorldPose& pose) const {
  const Collider& c = *s.collider;
  glm::vec3 centre = pose.position + pose.rotation * (c.center() * pose.scale);
  // A character controller's capsule stays upright whatever its object's rotation.
  glm::quat rotation = c.movesByItself() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : pose.rotation;
  return toBt(rotation, centre);
}

}  // namespace engine::detail
