/*
 * Moves a character controller by the sum of stick, gravity and dash boost, then turns the model
 * along the result. Jump and Dash only set state, which the following frames use up. Move runs
 * before DashProgress, so a frame's boost is the one evaluated on the frame before.
 */
#include "player/JoystickMovement.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace player {
namespace {

// Scales v to `length` (a zero vector stays zero).
glm::vec3 withLength(glm::vec3 v, float length) {
  const float l = glm::length(v);
  return l > 0.0f ? v * (length / l) : v;
}

}  // namespace

JoystickMovement* JoystickMovement::scr = nullptr;

void JoystickMovement::onWake() { scr = this; }

void JoystickMovement::onDestroyed() {
  if (scr == this) scr = nullptr;
}

void JoystickMovement::onFirstFrame() {
  characterController = object().getComponent<engine::CharacterController>();
  if (!characterController)
    engine::log::error("JoystickMovement: no CharacterController on " + object().name() + "; it cannot move", &object());
  if (!anim) engine::log::error("JoystickMovement on " + object().name() + ": no anim set; \"Speed\" is not shown", &object());
}

void JoystickMovement::onFrame() {
  const float dt = engine().time().deltaTime;
  Move(dt);
  if (isDash) DashProgress(dt);
}

void JoystickMovement::Move(float dt) {
  const glm::vec2 stick = joystick ? joystick->direction() : glm::vec2(0.0f);
  const glm::vec3 d(stick.x, 0.0f, stick.y);
  const glm::vec3 g = GravityStep(dt);
  movement = d + g;
  if (isDash) {
    // The stick and gravity count towards the boost as well as the curve, and the sum is then cut
    // to length 1, so a dash never asks for more than `speed`.
    const float k = engine::clamp01(glm::length(movement) + dashSpeed);
    movement += (rotate ? rotate->forward() : transform().forward()) * k;
    if (glm::length(movement) > 1.0f) movement = withLength(movement, 1.0f);
  }
  if (characterController) characterController->move(movement * speed * dt);
  if (anim) anim->setFloat("Speed", 1);
  // Tests the stick alone, so a character that falls or dashes with the stick at rest neither
  // counts as moving nor turns.
  if (glm::length(d) >= 0.001f) {
    isMoving = true;
    Turn(dt);
  } else {
    isMoving = false;
    if (anim) anim->setFloat("Speed", 0);
  }
}

// Returns the gravity velocity from before this frame's update. On the ground it keeps only a small
// push downwards, unless a jump was just asked for.
glm::vec3 JoystickMovement::GravityStep(float dt) {
  // Taken before gravity is added, so a jump of 2.2 upwards is handed out whole; at dt 0.02 about
  // 2.0 is left for the next step.
  const glm::vec3 kept = currentGravity;
  currentGravity += gravity * dt;
  if (glm::length(currentGravity) > maxGravity) currentGravity = withLength(currentGravity, maxGravity);
  const bool grounded = characterController && characterController->isGrounded();
  // The character is still grounded on the frame a jump starts. Without jumpTrigger the jump would
  // be cut to 0.1 after a single step.
  if (grounded && !jumpTrigger && glm::length(currentGravity) >= 0.1f) currentGravity = withLength(currentGravity, 0.1f);
  jumpTrigger = false;
  return kept;
}

void JoystickMovement::Turn(float dt) {
  if (!rotate) return;
  // The height is dropped so that gravity does not tilt the model.
  const glm::quat to = engine::lookRotation({movement.x, 0.0f, movement.z});
  // At rotationSpeed 12 and 60 frames a second this covers 0.2 of the remaining turn each frame;
  // the clamp keeps a long frame from overshooting.
  rotate->setRotation(glm::slerp(rotate->rotation(), to, engine::clamp01(rotationSpeed * dt)));
}

void JoystickMovement::DashProgress(float dt) {
  // Progress is a share of the duration: with 0.4 s, a frame of 0.02 s adds 0.05.
  dashDelta = dashDuration > 0 ? dashDelta + dt / dashDuration : 1.0f;  // a dash of no length ends at once
  dashSpeed = dashSpeedCurve.evaluate(dashDelta);
  if (dashDelta >= 1.0f) isDash = false;
}

// Replaces the velocity gravity has built up and does not ask for ground, so it also acts in
// mid-air.
void JoystickMovement::Jump(glm::vec3 velocity) {
  currentGravity = velocity;
  jumpTrigger = true;
}

void JoystickMovement::Dash(const engine::Curve& speedCurve, float duration) {
  dashSpeedCurve = speedCurve;
  dashDuration = duration;
  dashDelta = 0;
  isDash = true;
}

}  // namespace player
