/*
 * Sets up the canvas and its scaler once, on wake. The two are handled separately: a canvas
 * without a scaler still gets the camera, and without a main camera the scaler keeps the match
 * value it had.
 */
#include "StandardAssets/CanvasModifier.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace StandardAssets {

float CanvasModifier::MatchFor(float aspect) {
  // Cutting comes before the comparison: 9:16 is 0.5625, cut to 0.5, which gives 0, while 3:4 is
  // 0.75, cut to 0.7, which gives 1.
  const double cut = std::floor(static_cast<double>(aspect) * 10.0) / 10.0;
  return cut > 0.5 ? 1.0f : 0.0f;
}

void CanvasModifier::onWake() {
  engine::Camera* camera = engine::Camera::mainOf(&engine());
  if (auto* canvas = object().getComponent<engine::ui::Canvas>()) canvas->worldCamera = camera;
  auto* scaler = object().getComponent<engine::ui::CanvasScaler>();
  if (!scaler) return;
  scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = engine::ui::ScreenMatchMode::MatchWidthOrHeight;
  scaler->referenceResolution = {720.0f, 1280.0f};
  if (camera) scaler->matchWidthOrHeight = MatchFor(camera->aspect());
}

}  // namespace StandardAssets
