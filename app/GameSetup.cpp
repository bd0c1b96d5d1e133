#include "app/GameSetup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "StandardAssets/RegisterTypes.h"
#include "effects/RegisterTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/data/DataFile.h"
#include "engine/data/Resources.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "level/RegisterTypes.h"
#include "player/RegisterTypes.h"
#include "traffic/RegisterTypes.h"
#include "tutorial/RegisterTypes.h"

namespace app {

void registerAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::registerCoreTypes();
  engine::registerPhysicsTypes();
  engine::registerAudioTypes();
  engine::registerRenderTypes();
  engine::registerUiTypes();
  StandardAssets::registerTypes();
  level::registerTypes();
  effects::registerTypes();
  traffic::registerTypes();
  player::registerTypes();
  tutorial::registerTypes();
}

std::string defaultAssetsDir() { return PILEUP_ASSETS_DIR; }

void addGameScenes(engine::Engine& engine, const std::string& assetsDir) {
  engine::Resources::global().setRoot(assetsDir + "/resources");
  const std::pair<int, const char*> scenes[] = {{0, "Boot"}, {1, "Game"}};
  // A missing or broken scene file fails its load with an error naming the file.
  for (auto [index, name] : scenes) engine.addScene(index, name, engine::sceneFromFile(assetsDir + "/scenes/" + name + ".json"));
}

std::string findSceneFile(const std::string& assetsDir, const std::string& name) {
  auto lower = [](std::string t) {
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
  };
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir + "/scenes", ec))
    if (entry.path().extension() == ".json" && lower(entry.path().stem().string()) == lower(name))
      return entry.path().string();
  return {};
}

}  // namespace app
