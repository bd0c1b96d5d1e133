#pragma once
// A second, self-contained way to move a character with the floating joystick: a character
// controller walked by the stick, with gravity, jumps and dashes. The game's character is moved by
// PlayerController; this mover serves scenes of its own ("pileup --scene mover").
#include <glm/vec3.hpp>

#include "engine/core/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Curve.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/FloatingJoystick.h"

namespace player {

class JoystickMovement : public engine::Component {
 public:
  static JoystickMovement* scr;

  engine::ui::FloatingJoystick* joystick = nullptr;
  engine::Transform* rotate = nullptr;  // the model, turned to face the movement
  engine::Animator* anim = nullptr;     // the model's; "Speed" is 1 while the stick is out, else 0
  float speed = 6;                      // scales the whole movement, gravity included
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float maxGravity = 9.81f;
  float rotationSpeed = 12;
  bool isMoving = false;  // the stick was out of its dead zone this frame

  // Starts a jump: the next gravity step hands out `velocity` and does not flatten it on the ground.
  void Jump(glm::vec3 velocity);
  // Starts a dash along the model's facing, boosted by speedCurve over the dash's progress 0..1.
  void Dash(const engine::Curve& speedCurve, float duration);

  static void describe(engine::Fields<JoystickMovement>& f) {
    f("joystick", &JoystickMovement::joystick)("rotate", &JoystickMovement::rotate)("anim", &JoystickMovement::anim)(
        "speed", &JoystickMovement::speed)("gravity", &JoystickMovement::gravity)(
        "maxGravity", &JoystickMovement::maxGravity)("rotationSpeed", &JoystickMovement::rotationSpeed);
  }

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  friend struct JoystickMovementPeer;  // tests read the private state through it

  void onFirstFrame() override;
  void onFrame() override;
  void Move(float dt);
  glm::vec3 GravityStep(float dt);
  void Turn(float dt);
  void DashProgress(float dt);

  engine::CharacterController* characterController = nullptr;
  bool jumpTrigger = false;
  bool isDash = false;
  float dashDelta = 0;
  float dashDuration = 0;
  engine::Curve dashSpeedCurve;
  float dashSpeed = 0;
  glm::vec3 movement{0.0f};
  glm::vec3 currentGravity{0.0f};
};

}  // namespace player
