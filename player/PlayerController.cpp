/*
 * Turns the joystick's direction into velocity and facing, and runs the clock of the speed boost.
 * The physics step walks the character while a game is on; the frame step runs the timers, the
 * death check and the drop, game or not. They meet in shared fields: canMove, cleared by
 * DisableMove and by a hit, stops the walking, and curSpeed, changed by a boost and reset at its
 * end, scales it.
 */
#include "player/PlayerController.h"

#include <glm/geometric.hpp>

#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SA.h"
#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "player/GlobalSettings.h"

namespace player {
namespace {
constexpr float kDeadZone = 0.05f;
}  // namespace

PlayerController* PlayerController::scr = nullptr;

void PlayerController::onWake() { scr = this; }

void PlayerController::onDestroyed() {
  // Another controller may have woken and taken scr before this one goes; its entry must stay.
  if (scr == this) scr = nullptr;
}

void PlayerController::onFirstFrame() {
  rb = object().getComponent<engine::RigidBody>();
  if (!rb) engine::log::error("PlayerController: no RigidBody on " + object().name() + "; the character cannot walk", &object());
  auto look = static_cast<size_t>(playerType);
  anim = look < meshes.size() && meshes[look] ? meshes[look]->getComponent<engine::Animator>() : nullptr;
  // The look the player chose in the settings, kept beside the sound and vibration switches.
  if (const int chosen = StandardAssets::chosenLook(); chosen >= 0 && chosen != static_cast<int>(playerType))
    ChangePlayerMesh(static_cast<PlayerType>(chosen));
  // The field starts at 0, which DeathCheck takes for death, so it is filled before the first
  // onFrame.
  currentHealth = totalHealth;
  if (HealthBarText) HealthBarText->setText("100");
  if (GlobalSettings::scr) {
    curSpeed = firstSpeed = GlobalSettings::scr->speed;
  } else {
    engine::log::error("PlayerController: no GlobalSettings in the scene; the character stands still", &object());
  }
}

void PlayerController::onPhysicsStep() {
  if (StandardAssets::SA::IsGame()) Move();
}

// The frame's five duties, in this order: the arc of a hit, the boost, death, the health bar, and
// the drop when the finger lifts.
void PlayerController::onFrame() {
  const float dt = engine().time().deltaTime;
  if (isHitted) KnockBack(dt);
  if (isSpeedBoostEnabled) BoostCountdown(dt);
  // Comes after KnockBack, whose last frame sets canMove again: at zero health this clears it in
  // the same frame.
  DeathCheck();
  EaseHealthBar(dt);
  if (hasObject && engine().input().pointer.up) DropObject();
}

void PlayerController::onLateFrame() {
  if (speedObject) speedObject->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void PlayerController::DisableMove() {
  canMove = false;
  // Move returns early from now on and no longer writes the velocity, so the last one is cleared
  // here.
  if (rb) rb->setVelocity(engine::kZero3);
  SetAnimFloat("Speed", 0);
}

void PlayerController::ActivateMove() { canMove = true; }

void PlayerController::ChangePlayerMesh(PlayerType type) {
  const auto look = static_cast<size_t>(type);
  // Checked before anything is hidden, so a bad index leaves the old look visible; a negative type
  // becomes a huge size_t and fails too.
  if (look >= enumNames(type).size() || look >= meshes.size() || !meshes[look]) {
    engine::log::error("PlayerController: no look " + std::to_string(look) + " among the meshes; the look stays", &object());
    return;
  }
  playerType = type;
  for (engine::SceneObject* mesh : meshes)
    if (mesh) mesh->setActive(false);
  meshes[look]->setActive(true);
  anim = meshes[look]->getComponent<engine::Animator>();
  engine::trace("look", [&] { return engine::TraceFields{{"type", enumNames(type)[look]}}; });
}

void PlayerController::Move() {
  if (!canMove) return;
  moveVelocity = engine::kZero3;
  glm::vec2 d(0.0f);
  if (GlobalSettings::scr && GlobalSettings::scr->joystick) d = GlobalSettings::scr->joystick->direction();
  const float length = glm::length(d);
  if (length >= kDeadZone) {
    isMoving = true;
    // Only the direction is kept: a stick at (0.3, 0.4) has length 0.5 and gives (0.6, 0, 0.8).
    // The dead zone rules out a zero length.
    moveVelocity = glm::vec3(d.x / length, 0.0f, d.y / length);
  } else {
    isMoving = false;
  }
  // Flat and full speed whatever the deflection: the vertical velocity is forced to 0 each step.
  if (rb) rb->setVelocity(curSpeed * moveVelocity);
  SetAnimFloat("Speed", glm::length(moveVelocity));
  SetAnimFloat("pullSpeed", curSpeed / 20.0f);
  HandleRotation();
}

void PlayerController::HandleRotation() {
  positionToLookAt = glm::vec3(moveVelocity.x * curSpeed, 0.0f, moveVelocity.z * curSpeed);
  curRotation = transform().rotation();
  if (engine::isZero(moveVelocity)) return;  // a standing character keeps its facing
  targetRotation = engine::lookRotation(positionToLookAt);
  const float rotSpeed = GlobalSettings::scr ? GlobalSettings::scr->rotSpeed : 0.0f;
  // Turns by a share of the remaining angle: rotSpeed 10 and 0.02 s give 0.2. The clamp keeps a
  // long step from turning past the target.
  transform().setRotation(glm::slerp(curRotation, targetRotation, engine::clamp01(rotSpeed * engine().time().deltaTime)));
}

void PlayerController::SpeedUp() {
  const float extra = GlobalSettings::scr ? GlobalSettings::scr->speedCurve.evaluate(static_cast<float>(speedModifier)) : 0.0f;
  // Added to firstSpeed, not curSpeed, so a further level replaces the earlier extra instead of
  // piling onto it.
  curSpeed = firstSpeed + extra;
  engine::trace("boost", [&] { return engine::TraceFields{{"level", speedModifier}, {"speed", curSpeed}}; });
}

// The gauge empties over 2 s: at 0.5 s the fill is 0.75. timer keeps its value at the end, so a
// new boost must start it from 0 or it would end on its first frame.
void PlayerController::BoostCountdown(float dt) {
  timer += dt;
  if (speedImage) speedImage->setFillAmount(1.0f - 0.5f * timer);
  if (timer >= 2.0f) {
    isSpeedBoostEnabled = false;
    if (speedImage) speedImage->setFillAmount(0.0f);
    speedModifier = 0;
    curSpeed = firstSpeed;
  }
}

void PlayerController::SetAnimFloat(const char* name, float value) {
  if (anim) anim->setFloat(name, value);
}

void PlayerController::SetAnimBool(const char* name, bool value) {
  if (anim) anim->setBool(name, value);
}

}  // namespace player
