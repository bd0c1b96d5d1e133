/*
 * Points the bar's forward axis from its own position to the camera; without a camera controller
 * the last rotation stays.
 */
#include "player/HealthBarController.h"

#include "effects/CameraController.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"

namespace player {

void HealthBarController::onFrame() {
  if (!effects::CameraController::scr) return;
  const glm::vec3 camera = effects::CameraController::scr->transform().position();
  transform().setRotation(engine::lookRotation(camera - transform().position()));
}

}  // namespace player
