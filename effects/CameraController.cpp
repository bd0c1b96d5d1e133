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
  t.setEulerAngles(engine::easeTowards(t.eulerAngles(), curRot, smoothing, dt));
}

}  // namespace effects
