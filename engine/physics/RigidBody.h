#pragma once
// A rigid body: the colliders on its object and below it (down to the next rigid body) move with
// it as one shape, and give it its inertia. Its centre of mass is the centre of its collider when
// it has one solid collider, else the object's origin.
//
// Kinematic bodies follow their object's transform at each physics step (move them by setting the
// transform); dynamic bodies are moved by the solver and write their pose back to the transform
// after each step. Setting the transform of a dynamic body between steps teleports it and keeps
// its velocity.
//
// Units: metres, seconds, kilograms; angular velocities in radians per second about world axes.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
class WorldImpl;
}  // namespace detail

class RigidBody : public Component {
 public:
  ~RigidBody() override;

  float mass() const { return mass_; }
  void setMass(float kilograms);  // values below 1e-4 are raised to it
  bool isKinematic() const { return isKinematic_; }
  // Switching to dynamic starts the body from rest; switching to kinematic stops it.
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  // Velocity lost per second, as a fraction (0 = none).
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);

  // Rotation about a world axis that the solver may not change: freezing x and z keeps a
  // character upright.
  bool freezeRotationX() const { return freezeRotationX_; }
  bool freezeRotationY() const { return freezeRotationY_; }
  bool freezeRotationZ() const { return freezeRotationZ_; }
  void setFreezeRotation(bool x, bool y, bool z);

  // For a kinematic body: the velocity it moved at over the last step (setting it does nothing).
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 metresPerSecond);
  glm::vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(glm::vec3 radiansPerSecond);

  // Plain force mode: the force acts over the next physics step, so the velocity changes by
  // force × step / mass. Ignored by kinematic bodies and outside a world; wakes a sleeping body.
  void addForce(glm::vec3 newtons);
  // Also turns the body by the torque (point − centre of mass) × force.
  void addForceAtPosition(glm::vec3 newtons, glm::vec3 worldPoint);
  void addTorque(glm::vec3 newtonMetres);

  // A dynamic body at rest falls asleep and is skipped until something touches or moves it.
  bool isSleeping() const;
  void wakeUp();
  bool isInWorld() const;

  static void describe(Fields<RigidBody>& f) {
    f("mass", &RigidBody::mass_)("isKinematic", &RigidBody::isKinematic_)("useGravity", &RigidBody::useGravity_)(
        "drag", &RigidBody::drag_)("angularDrag", &RigidBody::angularDrag_)(
        "freezeRotationX", &RigidBody::freezeRotationX_)("freezeRotationY", &RigidBody::freezeRotationY_)(
        "freezeRotationZ", &RigidBody::freezeRotationZ_);
  }

 protected:
  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

 private:
  friend class PhysicsWorld;
  friend class detail::WorldImpl;

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotationX_ = false;
  bool freezeRotationY_ = false;
  bool freezeRotationZ_ = false;
  // Kept while the body is outside a world; the world's values rule while inside.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};

  PhysicsWorld* world_ = nullptr;
  detail::BodyState* state_ = nullptr;
};

}  // namespace engine
