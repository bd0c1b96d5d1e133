/*
 * Forms the public face of the physics world: nearly every call passes straight to the WorldImpl
 * it owns. What it adds is the start and end of the world's life. install() registers the object
 * with the engine, and the destructor takes that registration back.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

std::unique_ptr<PhysicsWorld> PhysicsWorld::install(Engine& engine) {
  auto world = std::make_unique<PhysicsWorld>(engine);
  // The engine receives raw pointers; the caller owns the world and must keep the returned pointer
  // for as long as physics should run.
  engine.setService<PhysicsWorld>(world.get());
  engine.setPhysicsStepper(world.get());
  return world;
}

namespace {
std::unique_ptr<detail::WorldImpl> makeWorld(Engine& engine) {
  detail::installBulletMemory();  // before Bullet's first allocation
  return std::make_unique<detail::WorldImpl>(engine);
}
}  // namespace

// The allocator must be set inside this initialiser, because the constructor body would run after
// WorldImpl is built.
PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(makeWorld(engine)) {}

PhysicsWorld::~PhysicsWorld() {
  Engine& e = impl_->engine;
  // A world that was never installed, or was replaced by a later install(), must not clear another
  // world's registration. impl_ is still alive here, as members are destroyed after this body.
  if (e.service<PhysicsWorld>() == this) {
    e.setService<PhysicsWorld>(nullptr);
    e.setPhysicsStepper(nullptr);
  }
}

Engine& PhysicsWorld::engine() const { return impl_->engine; }
void PhysicsWorld::step(float dt) { impl_->step(dt); }
glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::setGravity(glm::vec3 g) { impl_->setGravity(g); }
void PhysicsWorld::prepare(SceneObject& root) { impl_->prepare(root, *this); }

void PhysicsWorld::syncTransforms() { impl_->syncTransforms(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
size_t PhysicsWorld::rigidBodyCount() const { return impl_->bodyCount(); }
size_t PhysicsWorld::triggerPairCount() const { return impl_->triggerPairCount(); }

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& out, bool hitTriggers) const {
  return impl_->raycast(origin, direction, maxDistance, layerMask, out, hitTriggers);
}

bool PhysicsWorld::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                              std::uint32_t layerMask, RaycastHit& out, bool hitTriggers) const {
  return impl_->sphereCast(origin, radius, direction, maxDistance, layerMask, out, hitTriggers);
}

}  // namespace engine
