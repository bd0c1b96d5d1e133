#pragma once
// Puts the game together: every library's types, the resource store and the two scenes.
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
// The file of a scene of its own under <assets>/scenes, by name in any case ("mover" finds
// Mover.json); empty when there is none.
std::string findSceneFile(const std::string& assetsDir, const std::string& name);

}  // namespace app
