#pragma once
// On-screen buttons for a JoystickMovement scene: Jump and Dash, with the jump's velocity and the
// dash's boost curve and length, bound to buttons' click events.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Curve.h"
#include "player/JoystickMovement.h"

namespace player {

class MoverButtons : public engine::Component {
 public:
  JoystickMovement* mover = nullptr;
  glm::vec3 jumpVelocity{0.0f, 2.2f, 0.0f};  // in the mover's units (times its speed per second)
  engine::Curve dashCurve = engine::Curve::smooth({{0, 1}, {0.6f, 1}, {1, 0}});
  float dashDuration = 0.4f;

  void Jump() {
    if (mover) mover->Jump(jumpVelocity);
  }
  void Dash() {
    if (mover) mover->Dash(dashCurve, dashDuration);
  }

  static void describe(engine::Fields<MoverButtons>& f) {
    f("mover", &MoverButtons::mover)("jumpVelocity", &MoverButtons::jumpVelocity)("dashCurve", &MoverButtons::dashCurve)(
        "dashDuration", &MoverButtons::dashDuration);
    f.method("Jump", &MoverButtons::Jump).method("Dash", &MoverButtons::Dash);
  }
};

}  // namespace player
