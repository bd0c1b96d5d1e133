#pragma once
// The bot's one finger on the screen, doing what a person's does. Pressed where no control is, it
// starts the floating joystick and is dragged from there to steer; lifted, it lets the joystick go
// (which drops a carried object); a tap presses on a point for one frame and lets go on the next.
// A finger that is steering lifts first before it taps.
#include <glm/vec2.hpp>

#include "bot/PlayPlan.h"

namespace engine {
class Engine;
}

namespace bot {

class Finger {
 public:
  // Call each frame after the platform's input, before the frame runs.
  void apply(const Action& action, engine::Engine& engine);
  bool down() const { return state_ != State::up; }

 private:
  enum class State { up, steering, tapping };
  bool pickAnchor(engine::Engine& engine);
  float reachPixels(engine::Engine& engine) const;

  State state_ = State::up;
  glm::vec2 anchor_{0.0f};
};

}  // namespace bot
