/*
 * Late in each frame, moves the camera to the target plus curOffset and turns it towards curRot.
 * These two hold the active view: onFirstFrame loads the follow view, ChangeCamera the end one.
 * Without a target only the rotation is eased.
 */
#include "effects/CameraController.h"

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"

namespace effects {

CameraController* CameraController::scr = nullptr;

void CameraController::onWake() { scr = this; }

void CameraController::onDestroyed() {
  if (scr == this) scr = nullptr;
}

void CameraController::onFirstFrame() {
  curOffset = followOffset;
  curRot = followRot;
  smoothing *= 0.3f;
}

void CameraController::ChangeCamera() {
  curOffset = endGameOffset;
  curRot = endGameRot;
  changeCamera = true;
}

// Late, so the character has already moved this frame.
void CameraController::onLateFrame() {
  const float dt = engine().time().deltaTime;
  engine::Transform& t = transform();
  if (target) {
    const glm::vec3 goal = target->position() + curOffset;
    t.setPosition(changeCamera ? engine::easeTowards(t.position(), goal, smoothing, dt) : goal);
  }
  const glm::quat now = t.rotation();
  Eased& e = eased_;
  // Reuse needs all four inputs bit-identical; a tolerance could stop a slow ease short of its
  // goal.
  if (!e.valid || !engine::sameBits(now, e.from) || !engine::sameBits(curRot, e.towards) ||
      !engine::sameBits(smoothing, e.k) || !engine::sameBits(dt, e.dt)) {
    e = {true, now, curRot, smoothing, dt,
         engine::eulerRotation(engine::easeTowards(engine::eulerAngles(now), curRot, smoothing, dt))};
  }
  t.setRotation(e.rotation);
}

}  // namespace effects
