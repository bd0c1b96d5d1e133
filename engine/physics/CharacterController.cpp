/*
 * Moves an upright capsule on request, through the world's collision handling when it has a world
 * and by plain translation otherwise. Either path overwrites flags_, so isGrounded() and
 * collisionFlags() describe only the latest move().
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

void CharacterController::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CharacterController::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

std::uint32_t CharacterController::move(glm::vec3 displacement) {
  if (PhysicsWorld* w = world()) {
    flags_ = w->impl_->moveCharacter(*this, displacement);
  } else {
    transform().setPosition(transform().position() + displacement);
    flags_ = kCollidedNone;
  }
  return flags_;
}

void CharacterController::describeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Capsule;
  out.radius = radius_;
  out.height = height_;
  // Fixed to local y; unlike CapsuleCollider there is no direction to choose.
  out.axis = 1;
}

}  // namespace engine
