#pragma once
// A box collider: full edge lengths `size` around `center`.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  glm::vec3 size() const { return size_; }
  void setSize(glm::vec3 size);

  void describeShape(ColliderShape& out) const override;

  static void describe(Fields<BoxCollider>& f) {
    describeCollider(f);
    f("size", &BoxCollider::size_);
  }

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
