#pragma once
// Sets the main camera's vertical field of view from the screen's aspect so that every portrait
// screen sees the horizontal field of view defaultFOV; screens wider than 9:16 see what a 9:16
// screen sees in height, and more to the sides.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Camera;
}

namespace effects {

class FOVScaler : public engine::Component {
 public:
  bool isVirtualCamera = false;  // when true the component does nothing
  bool updateInEditor = false;   // when true the view is fixed again every frame (follows resizes)
  float defaultFOV = 35.98339f;  // horizontal, degrees

  static constexpr float defaultAspect = 0.5625f;  // 9:16

  static void describe(engine::Fields<FOVScaler>& f) {
    f("isVirtualCamera", &FOVScaler::isVirtualCamera)("updateInEditor", &FOVScaler::updateInEditor)(
        "defaultFOV", &FOVScaler::defaultFOV);
  }

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void FixFOV();

  engine::Camera* cam = nullptr;
};

}  // namespace effects
