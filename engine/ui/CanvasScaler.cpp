/*
 * Turns a screen size in pixels into one canvas scale, either fixed or taken from the ratios to
 * the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine::ui {

float CanvasScaler::scaleFor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // Falling back to 1 also keeps the logarithms below finite.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  float byWidth = screen.x / referenceResolution.x;
  float byHeight = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blend in log space, so that matching halfway treats doubling width and height alike.
  float m = clamp01(matchWidthOrHeight);
  // Ratios 2 and 1 with m = 0.5 give 2^0.5, about 1.41, not 1.5.
  return std::exp2(lerp(std::log2(byWidth), std::log2(byHeight), m));
}

}  // namespace engine::ui
