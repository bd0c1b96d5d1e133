#pragma once
// A static triangle mesh (ground, walls, ramps). It always stands alone: it never joins a rigid
// body, and follows its object's transform like any static collider. Moving it rebuilds nothing;
// scaling it rebuilds the mesh.
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  // Three indices per triangle into `vertices`; a mesh with a bad index is left out of the world
  // (with an error in the log).
  void setMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);

  void describeShape(ColliderShape& out) const override;

  static void describe(Fields<MeshCollider>& f) {
    describeCollider(f);
    f("vertices", &MeshCollider::vertices_)("indices", &MeshCollider::indices_);
  }

 protected:
  bool canJoinRigidBody() const override { return false; }

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
