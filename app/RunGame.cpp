#include "app/RunGame.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include "app/GameServices.h"
#include "app/GameSetup.h"
#include "app/HeadlessRun.h"
#include "app/RunWindowed.h"
#include "app/SaveTool.h"
#include "app/demo/DemoScene.h"
#include "StandardAssets/PlatformServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/ProcessClock.h"

namespace app {

int runGame(AppOptions options) {
  std::string error;
  registerAllTypes();
  engine::Random::seed(options.seed);
  engine::Engine engine;
  std::string assets = options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir;
  std::error_code assetsError;
  if (!std::filesystem::is_directory(assets, assetsError)) {
    std::fprintf(stderr, "pileup: no assets folder at %s (use --assets DIR)\n", assets.c_str());
    return 2;
  }
  auto services = installGameServices(engine, /*withPhysics=*/false);
  addGameScenes(engine, assets);
  if (options.headless && options.dataDir.empty()) {
    // A headless run never touches the player's own save: it gets a folder of its own.
    std::error_code ec;
    auto dir = std::filesystem::temp_directory_path(ec) / ("pileup-headless-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    options.dataDir = dir.string();
  }
  if (options.demo) engine.addScene(0, "Demo", [](engine::Engine& e) { return buildDemoScene(e); });
  auto firstScene = addStartScene(engine, assets, options.scene, error);
  if (!firstScene) {
    std::fprintf(stderr, "pileup: %s\n", error.c_str());
    return 2;
  }
  options.firstScene = *firstScene;
  // The boot scene has no physics, and its hold counts from its wake: in a window the world is
  // made in the boot's first frames rather than before the wake. Any other first scene has it at once.
  const bool worldAhead = !options.headless && !options.demo && options.firstScene == 0;
  if (!worldAhead) services->installPhysics(engine);
  options.assetsDir = assets;
  if (options.level) {
    // As the developer panel's level field does, but written to the run's save file before the
    // boot reads it.
    std::ostringstream quiet;
    const int code = runSaveTool({"save", "set", "level=" + std::to_string(*options.level - 1)}, options.dataDir, quiet, std::cerr);
    if (code != 0) return code;
  }
  StandardAssets::setPersistentDataPath(options.dataDir);
  if (!options.traceFile.empty() && !engine.trace().openFile(options.traceFile)) return 2;
  if (options.traceClock) engine.trace().setWallClock(engine::platform::millisecondsSinceProcessStart);

  if (options.headless) return runHeadless(options, engine);
  return runWindowed(options, engine, worldAhead ? [&] { services->installPhysics(engine); } : std::function<void()>{});
}

}  // namespace app
