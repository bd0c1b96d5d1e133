/*
 * Turns a horizontal field of view and the camera's aspect into a vertical one, on the first frame
 * and optionally each frame.
 */
#include "effects/FOVScaler.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace effects {

void FOVScaler::onFirstFrame() {
  cam = engine::Camera::mainOf(object().engine());
  if (!isVirtualCamera) FixFOV();
}

void FOVScaler::onFrame() {
  if (updateInEditor && !isVirtualCamera) FixFOV();
}

void FOVScaler::FixFOV() {
  if (!cam) return;
  const float a = cam->aspect();
  const float used = a <= defaultAspect ? a : defaultAspect;
  if (!(used > 0)) return;
  // At 0.5625, tan(17.99°) / 0.5625 = 0.577, so the result is about 60°.
  cam->fieldOfView = glm::degrees(2.0f * std::atan(std::tan(glm::radians(defaultFOV) / 2.0f) / used));
}

}  // namespace effects
