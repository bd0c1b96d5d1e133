#pragma once
// Loads the game scene at once, behind a fade to black, when the load-operation counter reaches 0.
#include "engine/core/Component.h"

namespace StandardAssets {

class DirectlyLoad : public engine::Component {
 public:
  static void LoadStep();

 protected:
  void onWake() override;
  void onFirstFrame() override;
};

}  // namespace StandardAssets
