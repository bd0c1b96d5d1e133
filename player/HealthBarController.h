#pragma once
// Turns the character's health bar to the camera every frame. With the engine's axes a canvas whose
// forward points at the camera shows its back, so the visible canvas sits on a child turned 180°.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace player {

class HealthBarController : public engine::Component {
 public:
  static void describe(engine::Fields<HealthBarController>&) {}

 private:
  void onFrame() override;
};

}  // namespace player
