/*
 * Prepares an engine for the game: registers the types of each layer, sets the resource folder,
 * adds the build scenes and works out the scene to start in. addGameScenes has to come before
 * addStartScene, which asks the engine which build indexes are taken.
 */
#include "app/GameSetup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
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
namespace {

// Each name is both the scene file's stem and a word addStartScene accepts. gameSceneFile takes
// the entry at position 1, so the order matters as well as the index.
const std::pair<int, const char*> kBuildScenes[] = {{0, "Boot"}, {1, "Game"}};

std::string lower(std::string t) {
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF,
  // which a plain char can hold.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}

std::string sceneFile(const std::string& assetsDir, const char* name) { return assetsDir + "/scenes/" + name + ".json"; }

}  // namespace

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
  // A missing or broken scene file fails its load with an error naming the file.
  for (auto [index, name] : kBuildScenes) engine.addScene(index, name, engine::sceneFromFile(sceneFile(assetsDir, name)));
}

std::string gameSceneFile(const std::string& assetsDir) { return sceneFile(assetsDir, kBuildScenes[1].second); }

std::string findSceneFile(const std::string& assetsDir, const std::string& name) {
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop, and so an empty
  // result instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir + "/scenes", ec))
    if (entry.path().extension() == ".json" && lower(entry.path().stem().string()) == lower(name))
      return entry.path().string();
  return {};
}

std::optional<int> addStartScene(engine::Engine& engine, const std::string& assetsDir, const std::string& scene,
                                 std::string& error) {
  if (scene.empty()) return 0;
  int index = 0;
  auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
  // A text that is a number throughout is an index and nothing else: "99" without such a scene is
  // an error, not a search for a file. "1b" goes on to the names.
  if (ec == std::errc() && end == scene.data() + scene.size()) {
    if (engine.hasScene(index)) return index;
    error = "no scene with build index " + scene + " (0 is the boot scene, 1 the game)";
    return std::nullopt;
  }
  // Build scenes come before files, so "game" gives the index 1 and does not add its file a second
  // time.
  for (auto [buildIndex, name] : kBuildScenes)
    if (lower(scene) == lower(name)) return buildIndex;
  const std::string file = findSceneFile(assetsDir, scene);
  if (file.empty()) {
    error = "no scene \"" + scene + "\": not a build scene (boot, game) nor a file in " + assetsDir + "/scenes";
    return std::nullopt;
  }
  // Takes the lowest free index: with 0 and 1 in use, the scene file goes in at 2.
  int free = 0;
  while (engine.hasScene(free)) ++free;
  engine.addScene(free, scene, engine::sceneFromFile(file));
  return free;
}

}  // namespace app
