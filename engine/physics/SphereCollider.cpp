/*
 * Stores the radius, signals each change and reports the sphere before scaling is applied.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void SphereCollider::describeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Sphere;
  out.radius = radius_;
}

}  // namespace engine
