/*
 * Runs the end of a loose piece: StartPopDown waits, freezes it and sets startPopDown, and onFrame
 * then shrinks it and calls ResetSettings, which leaves it hidden at the scale saved in
 * onFirstFrame.
 */
#include "traffic/BrokenPartScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace traffic {

void BrokenPartScript::onFirstFrame() { startScale = transform().localScale(); }

engine::Sequence BrokenPartScript::StartPopDown() {
  co_await engine::seconds(3);
  if (auto* collider = object().getComponent<engine::Collider>()) collider->setEnabled(false);
  if (auto* rb = object().getComponent<engine::RigidBody>()) rb->setKinematic(true);
  startPopDown = true;
}

void BrokenPartScript::onFrame() {
  if (!startPopDown) return;
  timer += engine().time().deltaTime * 1.5f;
  transform().setLocalScale(engine::lerp(startScale, engine::kZero3, engine::clamp01(timer)));
  // timer gains 1.5 a second and stops at 0.5, so the shrink lasts about a third of a second and
  // the piece hides at half size.
  if (timer >= 0.5f) {
    object().setActive(false);
    ResetSettings();
    timer = 0;
    startPopDown = false;
  }
}

void BrokenPartScript::ResetSettings() {
  object().setActive(false);
  transform().setLocalScale(startScale);
  if (auto* collider = object().getComponent<engine::Collider>()) collider->setEnabled(true);
  if (auto* rb = object().getComponent<engine::RigidBody>()) rb->setKinematic(false);
}

}  // namespace traffic
