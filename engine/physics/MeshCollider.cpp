/*
 * Takes over the triangle data and lends it to the shape description.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shapeChanged();
}

void MeshCollider::describeShape(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Mesh;
  // Pointers to the members, not copies: they are valid only while this collider lives.
  out.vertices = &vertices_;
  out.indices = &indices_;
}

}  // namespace engine
