#include "bot/Autoplay.h"

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace bot {
namespace {

constexpr std::size_t kRoom = 128;  // cars, lanes or objects a street holds at most, for the lists' room

}  // namespace

// Room made once, so that a busier moment than any before allocates nothing.
Autoplay::Autoplay() {
  view_.objects.reserve(kRoom);
  view_.cars.reserve(kRoom);
  view_.lanes.reserve(kRoom);
  view_.guidance.text.reserve(kRoom);
  street_.reserve(kRoom);
}

void Autoplay::act(engine::Engine& engine) {
  street_.read(engine, view_);
  guidance_.read(view_);
  panel_.read(engine, view_.panel);
  const Action action = plan_.decide(view_);
  finger_.apply(action, engine);
  if (!traced_ || plan_.step() != tracedStep_) {
    traced_ = true;
    tracedStep_ = plan_.step();
    engine::trace("bot", [&] {
      const Ground at = glm::round(view_.character.pos * 100.0f) / 100.0f;
      return engine::TraceFields{{"step", PlayPlan::name(tracedStep_)}, {"at", {at.x, at.y}}};
    });
  }
}

}  // namespace bot
