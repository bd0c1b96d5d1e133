#pragma once
#include "app/AppOptions.h"

namespace engine {
class Engine;
}

namespace app {

// Runs the game in a window until it is closed (or --frames / --seconds pass, or --screenshot's
// frame is written). Loads scene 0 first. Returns the process exit code.
int runWindowed(const AppOptions& options, engine::Engine& engine);

}  // namespace app
