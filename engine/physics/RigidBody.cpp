/*
 * Keeps a body's settings in the component and mirrors them into Bullet while the body is
 * registered. Setters write the field first, so a value set outside a world is kept, then update
 * the live body if isInWorld() holds. Velocities are read from Bullet while inside. Forces have no
 * field to wait in and are dropped outside.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {
RigidBody::~RigidBody() {
  if (world_) world_->impl_->forgetBody(*this);
}

void RigidBody::onEnabled() {
  world_ = detail::worldFor(*this, "rigid body");
  if (world_) world_->impl_->addBody(*this);
}

void RigidBody::onDisabled() {
  if (world_) world_->impl_->removeBody(*this);
}

void RigidBody::onDestroyed() {
  if (world_) world_->impl_->forgetBody(*this);
}

// prepare() can build state_ before the body is added, so the registered flag decides. The other
// methods rely on this test before they touch world_ or state_.
bool RigidBody::isInWorld() const { return state_ && state_->registered; }

void RigidBody::setMass(float kilograms) {
  // Keeps the mass above zero: 0 or −5 becomes 0.0001.
  mass_ = std::max(kilograms, 1e-4f);
  if (isInWorld()) world_->impl_->updateMass(*state_);
}

void RigidBody::setKinematic(bool kinematic) {
  // Without this return, repeating the current mode would wipe the velocities of a moving body.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  velocity_ = glm::vec3(0.0f);
  angularVelocity_ = glm::vec3(0.0f);
  if (isInWorld())
    world_->impl_->setMotion(*state_, kinematic ? detail::Motion::Kinematic : detail::Motion::Dynamic);
}

void RigidBody::setUseGravity(bool use) {
  useGravity_ = use;
  if (isInWorld()) world_->impl_->applyGravitySetting(*state_);
}

void RigidBody::setDrag(float drag) {
  drag_ = drag;
  if (isInWorld()) world_->impl_->applyBodySettings(*state_);
}

void RigidBody::setAngularDrag(float drag) {
  angularDrag_ = drag;
  if (isInWorld()) world_->impl_->applyBodySettings(*state_);
}

void RigidBody::setFreezeRotation(bool x, bool y, bool z) {
  freezeRotationX_ = x;
  freezeRotationY_ = y;
  freezeRotationZ_ = z;
  if (isInWorld()) world_->impl_->applyBodySettings(*state_);
}

glm::vec3 RigidBody::velocity() const {
  // velocity_ holds only the last value set here, so it can be stale while the solver moves the
  // body.
  return isInWorld() ? detail::toGlm(state_->body->getLinearVelocity()) : velocity_;
}

glm::vec3 RigidBody::angularVelocity() const {
  return isInWorld() ? detail::toGlm(state_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setVelocity(glm::vec3 v) {
  if (isKinematic_) return;
  velocity_ = v;
  if (!isInWorld()) return;
  state_->body->setLinearVelocity(detail::toBt(v));
  // Bullet does not wake a sleeping body when its velocity is set, so it would stay still without
  // this.
  state_->body->activate();
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
  if (isKinematic_) return;
  angularVelocity_ = w;
  if (!isInWorld()) return;
  state_->body->setAngularVelocity(detail::toBt(w));
  state_->body->activate();
}

void RigidBody::addForce(glm::vec3 newtons) {
  if (isKinematic_ || !isInWorld()) return;
  state_->body->applyCentralForce(detail::toBt(newtons));
  state_->body->activate();
}

void RigidBody::addForceAtPosition(glm::vec3 newtons, glm::vec3 worldPoint) {
  if (isKinematic_ || !isInWorld()) return;
  btRigidBody& b = *state_->body;
  // Bullet wants the arm from the centre of mass, not a world point. With the centre at (2, 0, 0)
  // and the point at (2, 1, 0), the arm is (0, 1, 0), and a force of (1, 0, 0) gives a torque of
  // (0, 0, −1).
  b.applyForce(detail::toBt(newtons), detail::toBt(worldPoint) - b.getCenterOfMassPosition());
  b.activate();
}

void RigidBody::addTorque(glm::vec3 newtonMetres) {
  if (isKinematic_ || !isInWorld()) return;
  state_->body->applyTorque(detail::toBt(newtonMetres));
  state_->body->activate();
}

bool RigidBody::isSleeping() const {
  return isInWorld() && !isKinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
  // Also restarts Bullet's sleep timer, so the body does not doze off again at once.
  if (isInWorld() && !isKinematic_) state_->body->activate(true);
}

}  // namespace engine
