/*
 * Counts and traces each play, then passes the kind's stored pattern to the virtual rumble().
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Trace.h"

namespace engine {

void Haptics::play(int kind, const char* kindName) {
  ++plays_;
  trace("haptic", [&] { return TraceFields{{"type", kindName ? kindName : ""}}; });
  rumble(pattern(kind));
}

void Haptics::setPattern(int kind, RumblePattern p) {
  // Kinds out of range are ignored, keeping the index inside patterns_.
  if (kind >= 0 && kind < kMaxKinds) patterns_[kind] = p;
}

RumblePattern Haptics::pattern(int kind) const {
  return kind >= 0 && kind < kMaxKinds ? patterns_[kind] : RumblePattern{};
}

}  // namespace engine
