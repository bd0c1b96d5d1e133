#pragma once
// A character controller: an upright capsule moved by code, one displacement at a time. A move
// happens at once: it slides along what it hits, climbs walkable slopes (up to `slopeLimit`
// degrees) and keeps `skinWidth` metres clear of surfaces. It is not pushed by the solver and
// does not push bodies; triggers and casts see it like a kinematic collider.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// What the capsule touched during the last move.
enum CollisionFlags : std::uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

class CharacterController : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }  // total, both caps included
  void setHeight(float height);
  float slopeLimit() const { return slopeLimit_; }  // degrees
  void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float metres) { skinWidth_ = metres; }

  // Moves by the displacement (world, metres); returns the CollisionFlags of this move. Outside a
  // world the object is simply translated and nothing is touched.
  std::uint32_t move(glm::vec3 displacement);
  // The last move touched walkable ground below.
  bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
  std::uint32_t collisionFlags() const { return flags_; }

  void describeShape(ColliderShape& out) const override;

  static void describe(Fields<CharacterController>& f) {
    describeCollider(f);
    f("radius", &CharacterController::radius_)("height", &CharacterController::height_)(
        "slopeLimit", &CharacterController::slopeLimit_)("skinWidth", &CharacterController::skinWidth_);
  }

 protected:
  bool canJoinRigidBody() const override { return false; }
  bool movesByItself() const override { return true; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slopeLimit_ = 45.0f;
  float skinWidth_ = 0.02f;
  std::uint32_t flags_ = kCollidedNone;
};

}  // namespace engine
