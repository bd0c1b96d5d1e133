#pragma once
// Base of the collider components. A collider is a shape in its object's local space that either
// belongs to the nearest rigid body on its object or above it (and moves with that body), or stands
// alone and follows its object's transform at every physics step. Any collider can be a trigger
// volume: it reports the colliders that overlap it and pushes nothing.
//
// Trigger callbacks: after each physics step, onTriggerEnter(other) / onTriggerExit(other) reach
// every component of both objects of a pair (the enabled flag is not required, the object must be
// active). A pair is a trigger and any other collider that is not part of the same body, unless
// both are static (standing alone; a character controller is not static). One enter per pair
// until the two separate.
//
// Switching a collider off, deactivating its object or destroying it ends its pairs silently: no
// onTriggerExit fires for them, on either side, not even the ones already due this step. If it is
// switched on again while still overlapping, the pair enters again after the next step.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderState;
class WorldImpl;
}  // namespace detail

// Geometry of a collider in its object's local space, before the object's scale is applied.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  glm::vec3 size{1.0f};   // box: full edge lengths
  float radius = 0.5f;    // sphere, capsule
  float height = 2.0f;    // capsule: total height, both caps included
  int axis = 1;           // capsule: 0 = x, 1 = y, 2 = z
  const std::vector<glm::vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* indices = nullptr;         // mesh: three per triangle
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape from the object's origin, in local space (scaled with the object).
  glm::vec3 center() const { return center_; }
  void setCenter(glm::vec3 center);
  // Surface: Coulomb friction (0 = ice) and bounciness (0 = no bounce, 1 = elastic). A rigid body
  // uses the values of its first solid collider.
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // The rigid body this collider moves with; null when it stands alone or is not in a world.
  // After the collider's object is moved under another parent, it changes at the next step.
  RigidBody* attachedRigidBody() const;
  // Tag and layer are those of the collider's object.
  const std::string& tag() const { return object().tag(); }
  bool compareTag(std::string_view tag) const { return object().compareTag(tag); }
  int layer() const { return object().layer(); }
  // Registered with a physics world (active, enabled, and a world is installed).
  bool isInWorld() const;

  virtual void describeShape(ColliderShape& out) const = 0;

 protected:
  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

  // Derived setters call this after changing the geometry.
  void shapeChanged();
  PhysicsWorld* world() const { return world_; }
  // A static mesh and a character controller never belong to a rigid body.
  virtual bool canJoinRigidBody() const { return true; }
  // Moved by code between steps like a kinematic body (a character controller), not static.
  virtual bool movesByItself() const { return false; }

  template <class D>
  static void describeCollider(Fields<D>& f) {
    f("isTrigger", static_cast<bool D::*>(&Collider::isTrigger_))(
        "center", static_cast<glm::vec3 D::*>(&Collider::center_))(
        "friction", static_cast<float D::*>(&Collider::friction_))(
        "bounciness", static_cast<float D::*>(&Collider::bounciness_));
  }

 private:
  friend class PhysicsWorld;
  friend class detail::WorldImpl;

  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  float friction_ = 0.5f;
  float bounciness_ = 0.0f;
  PhysicsWorld* world_ = nullptr;
  detail::ColliderState* state_ = nullptr;
};

}  // namespace engine
