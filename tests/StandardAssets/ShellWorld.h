#pragma once
// A test world for the shell and the level flow: the game's types registered, the real resource
// store and scenes, a fresh data folder, and the shell's process-wide state reset.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/data/DataFile.h"
#include "engine/data/Resources.h"
#include "level/RegisterTypes.h"
#include "StandardAssets/AnalyticsKit.h"
#include "StandardAssets/JsonLinesAnalyticsKit.h"
#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/RegisterTypes.h"
#include "StandardAssets/SA.h"
#include "tests/engine/data/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class ShellWorld : public TestWorld {
 public:
  explicit ShellWorld(std::string resourceRoot = "assets/resources") {
    // The real scenes hold every kind of component: register them all, as the game does.
    app::registerAllTypes();
    StandardAssets::SA::Hide::ResetProcessState();
    StandardAssets::setPersistentDataPath(data.path().string());
    StandardAssets::setNativeAlertHook({});
    StandardAssets::setAnalyticsKits(nullptr, nullptr);
    engine::Resources::global().setRoot(std::move(resourceRoot));
  }
  ~ShellWorld() { StandardAssets::setNativeAlertHook({}); }

  TempFolder data;
  engine::LogCapture log;

  void addGameScenes() {
    engine.addScene(0, "Boot", engine::sceneFromFile("assets/scenes/Boot.json"));
    engine.addScene(1, "Game", engine::sceneFromFile("assets/scenes/Game.json"));
  }
  // Boots as the game does and runs until the game scene is in and has had its first frame.
  void bootIntoGame() {
    addGameScenes();
    engine.loadSceneNow(0);
    for (int i = 0; i < 600 && engine.activeScene().buildIndex != 1; ++i) runFrame();
    runFrame();
  }

  std::vector<nlohmann::json> events(const char* name) { return engine.trace().events(name); }

  // The embedded analytics kits' lines, in order.
  std::vector<nlohmann::ordered_json> analyticsLines() const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(data / StandardAssets::kAnalyticsFileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  // Names of the analytics lines of one type ("app", "progression", "design", "initialize").
  std::vector<std::string> analyticsNames(const std::string& type) const {
    std::vector<std::string> out;
    for (const auto& l : analyticsLines())
      if (l["type"] == type) out.push_back(l["name"]);
    return out;
  }
};

}  // namespace testing_support
