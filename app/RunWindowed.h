#pragma once
#include <functional>

#include "app/AppOptions.h"

namespace engine {
class Engine;
}

namespace app {

// Runs the game in a window until it is closed (or --frames / --seconds pass, or --screenshot's
// frame is written). Loads scene 0 first. Returns the process exit code. makeWorld, when given,
// makes the physics world the boot scene can do without, after the boot's first frame is shown.
int runWindowed(const AppOptions& options, engine::Engine& engine, std::function<void()> makeWorld = {});

}  // namespace app
