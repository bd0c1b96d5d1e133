#pragma once
#include "app/AppOptions.h"

namespace engine {
class Engine;
}

namespace app {

// Runs the game without window, GPU or audio on a synthetic clock of 1/fps a frame.
// Returns the process exit code.
int runHeadless(const AppOptions& options, engine::Engine& engine);

}  // namespace app
