#pragma once
// A check of the carryable objects for soak runs: each object is in exactly one state of its table
// (lying, carried, placed, broken), and the character carries the one object that says it is carried.
#include <string>

namespace engine {
class Engine;
}

namespace player {

// The first broken rule found among the scene's objects, or empty when they all hold.
std::string checkObjectStates(const engine::Engine& engine);

}  // namespace player
