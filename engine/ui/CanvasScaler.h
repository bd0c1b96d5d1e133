#pragma once
// How a screen-space canvas maps its units to pixels: a constant factor, or scaled with the screen
// from a reference resolution, matching its width (0), its height (1) or a blend in between.
#include <span>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiChanges.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
inline std::span<const char* const> enumNames(ScaleMode) {
  static const char* const n[] = {"constantPixelSize", "scaleWithScreenSize"};
  return n;
}

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
inline std::span<const char* const> enumNames(ScreenMatchMode) {
  static const char* const n[] = {"matchWidthOrHeight", "expand", "shrink"};
  return n;
}

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;                          // constant mode: pixels per canvas unit
  glm::vec2 referenceResolution{720.0f, 1280.0f};    // the design's screen, canvas units
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;                   // 0 = width, 1 = height, held to 0..1

  // Pixels per canvas unit on a screen of this size.
  float scaleFor(glm::vec2 screenPixels) const;

  static void describe(Fields<CanvasScaler>& f) {
    f("uiScaleMode", &CanvasScaler::uiScaleMode)("scaleFactor", &CanvasScaler::scaleFactor)(
        "referenceResolution", &CanvasScaler::referenceResolution)("screenMatchMode", &CanvasScaler::screenMatchMode)(
        "matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  }

 protected:
  // Showing, hiding or removing it moves what is laid out.
  void onEnabled() override { noteLayoutChange(); }
  void onDisabled() override { noteLayoutChange(); }
  void onDestroyed() override { noteLayoutChange(); }
};

}  // namespace engine::ui
