#pragma once
// Internal to the physics layer: Bullet shapes from collider geometry.
#include <memory>

#include "engine/physics/detail/PhysicsState.h"

namespace engine::detail {

struct BuiltShape {
  std::unique_ptr<MeshData> mesh;
  std::unique_ptr<btCollisionShape> shape;  // null (after a logged error) when unusable
  float volume = 0;
};

// The shape at the object's lossy scale, centred on the origin (the collider's centre is applied
// by the transform that places it).
BuiltShape buildShape(const ColliderShape& geometry, glm::vec3 scale, const SceneObject& context);

// Rebuilds a convex shape at a new scale in its own storage (no allocation); false when that is
// not possible (meshes, a different kind of shape) and it must be built anew.
bool rescaleInPlace(const ColliderShape& geometry, glm::vec3 scale, btCollisionShape& shape, float& volume);

// Diagonal inertia about a body's origin of its compound children, mass shared by volume.
btVector3 compoundInertia(const btCompoundShape& compound, float mass);

}  // namespace engine::detail
