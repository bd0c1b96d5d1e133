/*
 * Computes world poses from the transform hierarchy and traces Bullet objects and child indices
 * back to colliders.
 */
#include "engine/physics/detail/PhysicsState.h"

#include "engine/core/Transform.h"

namespace engine::detail {

WorldPose worldPoseOf(const Transform& t) {
  WorldPose p{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    const glm::quat r = a->localRotation();
    // A point at 1 under a parent at 5 with scale 2 lands at 5 + 2 * 1 = 7.
    p.position = a->localPosition() + r * (a->localScale() * p.position);
    p.rotation = r * p.rotation;
    p.scale = a->localScale() * p.scale;
  }
  p.rotation = glm::normalize(p.rotation);
  return p;
}

ColliderState* ProxyInfo::colliderAt(int childIndex) const {
  if (collider) return collider;
  if (body && body->direct) return body->direct;
  // An index outside the compound gives null, so callers must check.
  if (!body || !body->compound || childIndex < 0 || childIndex >= body->compound->getNumChildShapes()) return nullptr;
  return static_cast<ColliderState*>(body->compound->getChildShape(childIndex)->getUserPointer());
}

}  // namespace engine::detail
