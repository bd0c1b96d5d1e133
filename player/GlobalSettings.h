#pragma once
// The scene's shared movement tuning and the joystick the character reads. Header-only so that the
// traffic (whose crashed cars read groundLayer) need not link the player library.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Curve.h"
#include "engine/ui/FloatingJoystick.h"

namespace player {

class GlobalSettings : public engine::Component {
 public:
  inline static GlobalSettings* scr = nullptr;

  // Every field is set in the scene; there are no code defaults to speak of.
  engine::ui::FloatingJoystick* joystick = nullptr;
  engine::Curve speedCurve;      // extra m/s by boost level
  float speed = 0;               // base walking speed, m/s
  float rotSpeed = 0;            // turning rate, per second
  engine::LayerMask groundLayer;

  static void describe(engine::Fields<GlobalSettings>& f) {
    f("joystick", &GlobalSettings::joystick)("speedCurve", &GlobalSettings::speedCurve)(
        "speed", &GlobalSettings::speed)("rotSpeed", &GlobalSettings::rotSpeed)(
        "groundLayer", &GlobalSettings::groundLayer);
  }

 protected:
  void onWake() override { scr = this; }
  void onDestroyed() override {
    if (scr == this) scr = nullptr;
  }
};

}  // namespace player
