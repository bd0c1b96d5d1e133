#include "bot/Finger.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UiSystem.h"
#include "player/GlobalSettings.h"

namespace bot {
namespace {

constexpr float kReach = 1.5f;  // joystick radii dragged: past full deflection, so only the heading counts

}  // namespace

float Finger::reachPixels(engine::Engine& engine) const {
  const engine::ui::FloatingJoystick* stick = player::GlobalSettings::scr ? player::GlobalSettings::scr->joystick : nullptr;
  float radius = stick ? stick->radius : 110.0f;
  const engine::ui::Canvas* canvas = stick ? stick->canvas() : nullptr;
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : engine.screen().height / 1280.0f;
  return radius * scale * kReach;
}

bool Finger::pickAnchor(engine::Engine& engine) {
  // Low in the middle, where a thumb rests; beside it when a control lies there.
  const glm::vec2 size(engine.screen().width, engine.screen().height);
  const glm::vec2 spots[] = {{0.5f, 0.75f}, {0.3f, 0.75f}, {0.7f, 0.75f}, {0.5f, 0.55f}, {0.5f, 0.9f}};
  engine::ui::UiSystem* ui = engine::ui::UiSystem::of(engine);
  for (glm::vec2 s : spots) {
    anchor_ = s * size;
    if (!ui || !ui->raycast(anchor_)) return true;
  }
  return false;
}

void Finger::apply(const Action& action, engine::Engine& engine) {
  engine::Input& input = engine.input();
  if (state_ != State::up && !input.pointer.held) state_ = State::up;  // the platform let go (focus lost)
  switch (action.kind) {
    case Action::Kind::lift:
      if (state_ != State::up) input.releasePointer();
      state_ = State::up;
      return;
    case Action::Kind::steer:
      if (state_ == State::tapping) {
        input.releasePointer();
        state_ = State::up;
        return;
      }
      if (state_ == State::up) {
        if (!pickAnchor(engine)) return;
        input.pressPointer(anchor_);
        state_ = State::steering;
        return;  // the joystick starts where the finger lands; the drag comes next frame
      }
      {
        const glm::vec2 size(engine.screen().width, engine.screen().height);
        // The stick's y is the screen's up, and pointer pixels count down.
        const glm::vec2 to = anchor_ + glm::vec2(action.stick.x, -action.stick.y) * reachPixels(engine);
        input.movePointer(glm::clamp(to, glm::vec2(0.0f), size - glm::vec2(1.0f)));
      }
      return;
    case Action::Kind::tap:
      if (state_ != State::up) {
        input.releasePointer();
        state_ = State::up;
        return;
      }
      input.pressPointer(action.tapAt);
      state_ = State::tapping;
      return;
  }
}

}  // namespace bot
