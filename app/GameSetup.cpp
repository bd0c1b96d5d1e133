#include "app/GameSetup.h"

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
}

std::string defaultAssetsDir() { return PILEUP_ASSETS_DIR; }

void addGameScenes(engine::Engine& engine, const std::string& assetsDir) {
  engine::Resources::global().setRoot(assetsDir + "/resources");
  const std::pair<int, const char*> scenes[] = {{0, "Boot"}, {1, "Game"}};
  for (auto [index, name] : scenes) {
    std::string file = assetsDir + "/scenes/" + name + ".json";
    if (std::filesystem::exists(file)) {
      engine.addScene(index, name, engine::sceneFromFile(file));
    } else {
      // Until the scene files exist, an empty scene stands in.
      engine.addScene(index, name, [name](engine::Engine& e) {
        e.createObject(std::string(name) + " (empty)");
        return true;
      });
    }
  }
}

}  // namespace app
