/*
 * Turns pointer events into an action and a scale dip. Press and release set flags that choose the
 * target size, and onLateFrame moves the scale towards it until the button is back at rest. Act
 * runs from the press or from the click, depending on callOnHold, so one tap does not act twice.
 */
#include "StandardAssets/ButtonClick.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "StandardAssets/GameSounds.h"
#include "StandardAssets/SA.h"

namespace StandardAssets {
namespace {
constexpr float kDipFactor = 0.875f;
constexpr float kDipSpeed = 3.0f;          // scale units a second
// About 0.00001 squared, because it is compared with dot(gap, gap), which avoids a square root.
constexpr float kAtRest = 9.99999944e-11f;  // squared distance that counts as there
}  // namespace

void ButtonClick::onPointerClick(const engine::ui::PointerEvent&) {
  if (!callOnHold) Act();
}

void ButtonClick::onPointerDown(const engine::ui::PointerEvent&) {
  // The rest size is read at the first press after enabling. A later press can arrive mid-dip, and
  // reading the scale then would make the shrunken size the new rest size.
  if (!firstDown) {
    currentScale = transform().localScale();
    firstDown = true;
  }
  startAnimate = true;
  animateUp = false;
  if (callOnHold) Act();
}

void ButtonClick::onPointerUp(const engine::ui::PointerEvent&) { animateUp = true; }

void ButtonClick::Act() {
  if (singleClick && _clickedOnce) return;
  // Set before the actions run, so an action that leads back here is turned away.
  if (singleClick) _clickedOnce = true;
  onClick.invoke();
  SA::PlayHaptic(SA::HapticTypes::LightImpact);
  GameSounds::Play(GameSounds::Cue::tap);  // the tick's twin, heard also where haptics are off or throttled
}

void ButtonClick::onLateFrame() {
  if (!startAnimate) return;
  engine::Transform& t = tr ? *tr : transform();
  const float step = kDipSpeed * engine().time().realDeltaTime;
  const glm::vec3 target = animateUp ? currentScale : currentScale * kDipFactor;
  const glm::vec3 scale = engine::moveTowards(t.localScale(), target, step);
  t.setLocalScale(scale);
  if (animateUp) {
    const glm::vec3 gap = scale - currentScale;
    if (glm::dot(gap, gap) < kAtRest) startAnimate = false;
  }
}

}  // namespace StandardAssets
