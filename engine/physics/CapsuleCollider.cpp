/*
 * Every setter stores its value and then calls shapeChanged(), which tells the world if there is
 * one; describeShape() reports the result as a capsule.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(CapsuleAxis axis) {
  direction_ = axis;
  shapeChanged();
}

void CapsuleCollider::describeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Capsule;
  out.radius = radius_;
  out.height = height_;
  // Works because CapsuleAxis numbers X, Y, Z as 0, 1, 2.
  out.axis = static_cast<int>(direction_);
}

}  // namespace engine
