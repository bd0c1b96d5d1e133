#include "StandardAssets/AnimationPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace StandardAssets {
namespace {
constexpr float kCurveSpeed = 4.0f;  // curve units a second
}

engine::Curve AnimationPopup::BuiltInCurve() {
  // Flat at the top, so the pop peaks at 1.1 exactly at half-time; the first slope (1.5 × the
  // straight rise) keeps the rise from going past it.
  return engine::Curve({{0.0f, 0.0f, 0.0f, 3.3f}, {0.5f, 1.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

void AnimationPopup::InstallCurve() {
  // Copied into the curve's own storage, which a second start reuses: an object that pops in again
  // and again (a broken one made whole) allocates nothing.
  static const engine::Curve kBuiltIn = BuiltInCurve();
  if (!ownCurve) scaleCurve = kBuiltIn;
}

void AnimationPopup::ApplyScale() { transform().setLocalScale(currentScale * scaleCurve.evaluate(t)); }

void AnimationPopup::onWake() { currentScale = transform().localScale(); }

void AnimationPopup::onEnabled() {
  InstallCurve();
  reverse = false;
  t = 0;
  startAnimation = true;
  // At once, so the object never shows a frame at full size.
  ApplyScale();
}

void AnimationPopup::StartPopup(bool reverseRun) {
  InstallCurve();
  reverse = reverseRun;
  t = reverse ? scaleCurve.duration() : 0.0f;
  startAnimation = true;
  ApplyScale();
}

void AnimationPopup::onLateFrame() {
  if (!startAnimation) return;
  const float dt = engine().time().deltaTime;
  t += reverse ? -kCurveSpeed * dt : kCurveSpeed * dt;
  ApplyScale();
  if ((!reverse && t >= scaleCurve.duration()) || (reverse && t <= 0)) startAnimation = false;
}

}  // namespace StandardAssets
