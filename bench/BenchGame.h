#pragma once
// The real game for benchmarks, 720 × 1280: booted in a scratch data folder, optionally at a given
// level, stepped 1/60 s a frame, drawn when a renderer is installed.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SA.h"
#include "app/GameServices.h"
#include "app/GameSetup.h"
#include "app/SaveTool.h"
#include "app/StartupPreload.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"

namespace bench {

constexpr int kWidth = 720, kHeight = 1280;
constexpr float kStep = 1.0f / 60.0f;

struct BenchGame {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("pileup-bench-" + std::to_string(::getpid()));
  engine::Engine engine;
  std::unique_ptr<app::GameServices> services;
  std::unique_ptr<engine::platform::PlatformServices> platform;

  // level: the level number to start at (1 = the first).
  explicit BenchGame(int level = 1) {
    app::registerAllTypes();
    StandardAssets::SA::Hide::ResetProcessState();  // each benchmark boots afresh
    engine.screen().width = kWidth;
    engine.screen().height = kHeight;
    engine.screen().safeArea = {0, 0, kWidth, kHeight};
    services = app::installGameServices(engine);
    app::addGameScenes(engine, app::defaultAssetsDir());
    std::filesystem::create_directories(data);
    if (level > 1) {
      std::ostringstream quiet;
      app::runSaveTool({"save", "set", "level=" + std::to_string(level - 1)}, data.string(), quiet, quiet);
    }
    StandardAssets::setPersistentDataPath(data.string());
    platform = engine::platform::installHeadlessServices(engine, data.string());
  }
  ~BenchGame() {
    engine.setRenderer(nullptr);
    StandardAssets::SA::Hide::ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  void frame() {
    engine.input().beginFrame();
    engine.frame(kStep);
    platform->afterFrame();
  }
  // False when the game scene never came. With a renderer the boot prepares the game's drawing ahead
  // as the window build's does, so that drawn frames meet what a player meets after a normal boot.
  bool reachMenu(engine::Renderer* renderer = nullptr, engine::ui::CanvasRenderer* canvas = nullptr) {
    if (!engine.loadSceneNow(0)) return false;
    app::StartupPreload preload(engine, app::gameSceneFile(app::defaultAssetsDir()), renderer, canvas);
    for (int i = 0; i < 600 && engine.activeScene().buildIndex != 1; ++i) {
      frame();
      preload.afterFrame();
    }
    for (int i = 0; i < 120; ++i) frame();  // the menu's popups settle
    return engine.activeScene().buildIndex == 1;
  }
};

}  // namespace bench
