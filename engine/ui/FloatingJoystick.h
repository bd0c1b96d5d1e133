#pragma once
// The on-screen stick for one finger. It appears where the first touch presses inside its rectangle
// (unless a control caught the press), its knob follows the finger up to the handle range, and its
// direction is the finger's offset over the ring's radius: at most 1 long, zero inside the dead zone
// and while released. A stick set by scripts or the keyboard (Input::stickOverride) stands in for it.
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class FloatingJoystick : public Graphic {
 public:
  FloatingJoystick() {
    raycastTarget = false;  // never blocks a control; it only takes presses nothing else caught
    color_ = {1.0f, 1.0f, 1.0f, 0.55f};
  }

  float radius = 110.0f;      // canvas units: an offset this long is full deflection
  float handleRange = 1.0f;   // how far the knob may travel, in radii
  float deadZone = 0.0f;      // deflections shorter than this (0..1) read as zero
  float knobRadius = 46.0f;
  float ringWidth = 10.0f;
  Color knobColor{1.0f, 1.0f, 1.0f, 0.9f};

  // x right, y up; length ≤ 1.
  glm::vec2 direction() const;
  bool isHeld() const { return held_; }
  // Knob offset from the ring's centre, canvas units.
  glm::vec2 knobOffset() const { return knob_; }

  // ---- fed by the UiSystem, pointer pixels with the origin top left ----
  bool acceptsPress(glm::vec2 pointerPixels, const Screen& screen) const;
  void press(glm::vec2 pointerPixels, const Screen& screen);
  void drag(glm::vec2 pointerPixels, const Screen& screen);
  void release();

  void populate(UiMesh& mesh, const BuildContext& ctx) override;

  static void describe(Fields<FloatingJoystick>& f) {
    f("radius", &FloatingJoystick::radius)("handleRange", &FloatingJoystick::handleRange)(
        "deadZone", &FloatingJoystick::deadZone)("knobRadius", &FloatingJoystick::knobRadius)(
        "ringWidth", &FloatingJoystick::ringWidth)("ringColor", static_cast<Color FloatingJoystick::*>(&FloatingJoystick::color_))(
        "knobColor", &FloatingJoystick::knobColor);
  }

 protected:
  void onEnabled() override;
  void onDisabled() override;

 private:
  bool toLocal(glm::vec2 pointerPixels, const Screen& screen, glm::vec2& out) const;

  bool held_ = false;
  glm::vec2 centre_{0.0f};     // in the rectangle's space
  glm::vec2 input_{0.0f};      // the finger's deflection, length ≤ 1
  glm::vec2 knob_{0.0f};
};

}  // namespace engine::ui
