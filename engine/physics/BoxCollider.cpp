/*
 * Stores the box's full edge lengths, reports them unscaled, and signals each change.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::setSize(glm::vec3 size) {
  size_ = size;
  shapeChanged();
}

void BoxCollider::describeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Box;
  out.size = size_;
}

}  // namespace engine
