/*
 * Turns one finger's pointer positions into a stick deflection and draws the stick while it is
 * held. press() fixes the centre, drag() measures from it, and release() zeroes the state, all in
 * the rectangle's own space. The object registers with the UiSystem while enabled.
 */
#include "engine/ui/FloatingJoystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

glm::vec2 FloatingJoystick::direction() const {
  if (object().engine()) {
    const auto& override = object().engine()->input().stickOverride;
    if (override) {
      glm::vec2 d = *override;
      float len = glm::length(d);
      // Only longer vectors are shortened: (3, 4) becomes (0.6, 0.8), while (0.3, 0) passes
      // unchanged. The dead zone is not applied to an override.
      return len > 1.0f ? d / len : d;
    }
  }
  if (!held_) return glm::vec2(0.0f);
  float len = glm::length(input_);
  // Deflections past the dead zone are not rescaled: with deadZone 0.2, 0.19 reads as zero and 0.2
  // as 0.2.
  if (len < deadZone || len == 0.0f) return glm::vec2(0.0f);
  return input_;
}

bool FloatingJoystick::toLocal(glm::vec2 pointerPixels, const Screen& screen, glm::vec2& out) const {
  Canvas* c = canvas();
  // A matrix with determinant zero, such as one with a zero scale, has no inverse.
  if (!c || glm::determinant(toCanvas()) == 0.0f) return false;
  out = apply(glm::inverse(toCanvas()), c->pointerToCanvas(pointerPixels, screen));
  return true;
}

bool FloatingJoystick::acceptsPress(glm::vec2 pointerPixels, const Screen& screen) const {
  glm::vec2 p;
  return toLocal(pointerPixels, screen, p) && rect().contains(p);
}

void FloatingJoystick::press(glm::vec2 pointerPixels, const Screen& screen) {
  if (!toLocal(pointerPixels, screen, centre_)) return;
  held_ = true;
  input_ = knob_ = glm::vec2(0.0f);
  markDirty();
}

void FloatingJoystick::drag(glm::vec2 pointerPixels, const Screen& screen) {
  glm::vec2 p;
  if (!held_ || !toLocal(pointerPixels, screen, p) || radius <= 0.0f) return;
  glm::vec2 d = (p - centre_) / radius;
  float len = glm::length(d);
  // With radius 110, a finger 55 to the right gives 0.5, and one 220 to the right is cut from 2 to
  // 1.
  input_ = len > 1.0f ? d / len : d;
  knob_ = input_ * radius * handleRange;
  markDirty();
}

void FloatingJoystick::release() {
  if (held_) markDirty();
  held_ = false;
  input_ = knob_ = glm::vec2(0.0f);
}

void FloatingJoystick::onEnabled() {
  Graphic::onEnabled();
  if (object().engine())
    if (UiSystem* ui = UiSystem::of(engine())) ui->addJoystick(*this);
}

void FloatingJoystick::onDisabled() {
  Graphic::onDisabled();
  // A stick disabled while held gets no later release from the finger, so it lets go here.
  release();
  if (object().engine())
    if (UiSystem* ui = UiSystem::of(engine())) ui->removeJoystick(*this);
}

void FloatingJoystick::populate(UiMesh& mesh, const BuildContext&) {
  if (!held_) return;
  float outer = radius + ringWidth * 0.5f;
  QuadShape ring;
  ring.halfSize = glm::vec2(outer);
  // A corner radius equal to half the side makes the square a circle.
  ring.cornerRadius = outer;
  ring.ringWidth = ringWidth;
  UiRect ringRect{centre_ - glm::vec2(outer), centre_ + glm::vec2(outer)};
  addRectQuad(mesh, ringRect, ringRect, tinted(color_), ring, {0, 0}, {1, 1}, nullptr, TextureKind::None);

  QuadShape knob;
  knob.halfSize = glm::vec2(knobRadius);
  knob.cornerRadius = knobRadius;
  glm::vec2 k = centre_ + knob_;
  UiRect knobRect{k - glm::vec2(knobRadius), k + glm::vec2(knobRadius)};
  addRectQuad(mesh, knobRect, knobRect, tinted(knobColor), knob, {0, 0}, {1, 1}, nullptr, TextureKind::None);
}

}  // namespace engine::ui
