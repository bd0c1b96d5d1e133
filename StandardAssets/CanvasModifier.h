#pragma once
// Fixes the scaling of the interface canvas on its object when it wakes: the 720 × 1280 design,
// scaled by width on tall screens (aspect below 0.6) so the full width fits, by height on wider
// ones so the full height fits. The canvas also gets the scene's main camera.
#include "engine/core/Component.h"

namespace StandardAssets {

class CanvasModifier : public engine::Component {
 public:
  // Match value for a camera aspect (width / height): 1 (height) when the aspect, cut to one
  // decimal, is above 0.5, else 0 (width).
  static float MatchFor(float aspect);

 protected:
  void onWake() override;
};

}  // namespace StandardAssets
