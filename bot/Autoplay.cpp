#include "bot/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace bot {

void Autoplay::act(engine::Engine& engine) {
  street_.read(engine, view_);
  guidance_.read(view_);
  panel_.read(engine, view_.panel);
  const Action action = plan_.decide(view_);
  finger_.apply(action, engine);
  if (!traced_ || plan_.step() != tracedStep_) {
    traced_ = true;
    tracedStep_ = plan_.step();
    engine::trace("bot", [&] { return engine::TraceFields{{"step", PlayPlan::name(tracedStep_)}}; });
  }
}

}  // namespace bot
