#pragma once
// The boot scene's plain loading image: shown, in the settings' loading colour, only with the plain
// loading style (the loading screen with its bar shows otherwise). It settles on wake, on its first
// frame and on its first frame update, then switches itself off.
#include "engine/core/Component.h"

namespace StandardAssets {

class LoadBlackImage : public engine::Component {
 protected:
  void onWake() override { Apply(); }
  void onFirstFrame() override { Apply(); }
  void onFrame() override;

 private:
  void Apply();
};

}  // namespace StandardAssets
