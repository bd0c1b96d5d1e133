#pragma once
// The game from its options: the engine, its services and scenes, then the window or the headless
// runner. Returns the process exit code.
#include "app/AppOptions.h"

namespace app {

int runGame(AppOptions options);

}  // namespace app
