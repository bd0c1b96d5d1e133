#pragma once
// A sphere collider around `center`; a non-uniform scale uses its largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);

  void describeShape(ColliderShape& out) const override;

  static void describe(Fields<SphereCollider>& f) {
    describeCollider(f);
    f("radius", &SphereCollider::radius_);
  }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
