/*
 * Ties a collider's life to its physics world: enabling looks the world up and joins it, disabling
 * leaves it, and destruction makes the world forget it. Setters store first, then notify through
 * shapeChanged(), which does nothing without a world.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

Collider::~Collider() {
  // Derived parts are already gone here, so forgetCollider() must not reach describeShape(), which
  // is pure virtual at this level.
  if (world_) world_->impl_->forgetCollider(*this);
}

void Collider::onEnabled() {
  world_ = detail::worldFor(*this, "collider");
  if (world_) world_->impl_->addCollider(*this);
}

void Collider::onDisabled() {
  if (world_) world_->impl_->removeCollider(*this);
}

void Collider::onDestroyed() {
  if (world_) world_->impl_->forgetCollider(*this);
}

void Collider::shapeChanged() {
  if (world_) world_->impl_->colliderChanged(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  shapeChanged();
}

// The centre is read at every step; nothing to rebuild.
void Collider::setCenter(glm::vec3 center) { center_ = center; }

void Collider::setFriction(float friction) {
  friction_ = friction;
  shapeChanged();
}

void Collider::setBounciness(float bounciness) {
  bounciness_ = bounciness;
  shapeChanged();
}

RigidBody* Collider::attachedRigidBody() const { return world_ ? world_->impl_->attachedBody(*this) : nullptr; }

// state_ alone proves nothing, since PhysicsWorld::prepare() builds it without adding the
// collider.
bool Collider::isInWorld() const { return state_ && state_->registered && state_->placed; }

}  // namespace engine
