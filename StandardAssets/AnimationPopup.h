#pragma once
// Pops its object from nothing to its designed size along a scale curve, 4 curve units a second
// of game time, each time it is enabled; StartPopup also plays it, forward or shrinking back to
// nothing. The built-in curve passes 1.1 × the size at half-time and lands on it at 0.25 s.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Curve.h"

namespace StandardAssets {

class AnimationPopup : public engine::Component {
 public:
  bool ownCurve = false;     // false: the built-in curve is installed at every start
  engine::Curve scaleCurve;  // time → factor of the designed size

  void StartPopup(bool reverse = false);
  bool running() const { return startAnimation; }

  // Keys (0, 0), (0.5, 1.1), (1, 1), smooth and peaking at the middle key.
  static engine::Curve BuiltInCurve();

  static void describe(engine::Fields<AnimationPopup>& f) {
    f("ownCurve", &AnimationPopup::ownCurve)("scaleCurve", &AnimationPopup::scaleCurve);
    f.method("StartPopup", &AnimationPopup::StartPopupForward).method("StartPopupReverse", &AnimationPopup::StartPopupReverse);
  }

 protected:
  void onWake() override;
  void onEnabled() override;
  void onLateFrame() override;

 private:
  void InstallCurve();
  void ApplyScale();
  void StartPopupForward() { StartPopup(false); }
  void StartPopupReverse() { StartPopup(true); }

  glm::vec3 currentScale{1.0f};
  bool reverse = false;
  bool startAnimation = false;
  float t = 0;
};

}  // namespace StandardAssets
