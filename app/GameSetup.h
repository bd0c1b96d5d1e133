#pragma once
// Puts the game together: every library's types, the resource store and the two scenes.
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Registers every component and asset type of the engine and the game (once per process).
void registerAllTypes();
// The assets folder the game was built with (overridable with --assets).
std::string defaultAssetsDir();
// Points the resource store at <assets>/resources and adds the boot (0) and game (1) scenes.
void addGameScenes(engine::Engine& engine, const std::string& assetsDir);
// The game scene's file (build index 1).
std::string gameSceneFile(const std::string& assetsDir);
// The file of a scene of its own under <assets>/scenes, by name in any case ("mover" finds
// Mover.json); empty when there is none.
std::string findSceneFile(const std::string& assetsDir, const std::string& name);
// The build index a run starts in, for --scene: a build index ("1"), a build scene's name in any case
// ("game"), or a scene file of its own under <assets>/scenes, which is added under the next free
// index. Call after addGameScenes. Nullopt with the reason in `error` when there is no such scene.
std::optional<int> addStartScene(engine::Engine& engine, const std::string& assetsDir, const std::string& scene,
                                 std::string& error);

}  // namespace app
