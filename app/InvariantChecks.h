#pragma once
// The game's invariants, checked after every frame of a soak run (pileup --headless --check-invariants).
#include <string>

namespace engine {
class Engine;
}

namespace app {

// The first broken invariant found, or empty when all hold.
std::string checkInvariants(const engine::Engine& engine);

}  // namespace app
