/*
 * Defines a capsule whose axis can be chosen, with fields that setters change and describe()
 * exposes by name.
 */
#pragma once
// A capsule collider along one local axis; `height` is the total length, both caps included.
#include <span>

#include "engine/physics/Collider.h"

namespace engine {

// The order matters twice: describeShape() casts the value to the 0, 1, 2 of ColliderShape::axis,
// and enumNames() lists its strings in the same order.
enum class CapsuleAxis { X, Y, Z };
inline std::span<const char* const> enumNames(CapsuleAxis) {
  static const char* const names[] = {"X", "Y", "Z"};
  return names;
}

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  CapsuleAxis direction() const { return direction_; }
  void setDirection(CapsuleAxis axis);

  void describeShape(ColliderShape& out) const override;

  static void describe(Fields<CapsuleCollider>& f) {
    describeCollider(f);
    f("radius", &CapsuleCollider::radius_)("height", &CapsuleCollider::height_)("direction",
                                                                                &CapsuleCollider::direction_);
  }

 private:
  float radius_ = 0.5f;
  // With radius 0.5, a height of 2 leaves a straight middle of 2 − 2 × 0.5 = 1.
  float height_ = 2.0f;
  CapsuleAxis direction_ = CapsuleAxis::Y;
};

}  // namespace engine
