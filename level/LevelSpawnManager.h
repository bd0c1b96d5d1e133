#pragma once
// One per game scene: on the first frame turns the saved level into a template number and spawns
// "Levels/Level <n>". The first levelCount levels play in order; after them the game loops over
// the templates that are not tutorial levels, in ascending order.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace level {

class LevelSpawnManager : public engine::Component {
 public:
  static LevelSpawnManager* scr;
  static engine::SceneObject* currentLevel;  // the spawned level; cleared with the manager

  std::int32_t levelCount = 1;               // templates "Levels/Level 1" … ; at least 1
  std::vector<std::int32_t> tutorialLevels;  // left out of the loop
  bool openThis = false;                     // developer override: spawn openThisLevel instead
  engine::TemplateRef openThisLevel;
  bool spawn = true;

  // For the level events, set on the first frame.
  std::int32_t levelNumber = 0;  // the saved level + 1
  std::int32_t levelName = 0;    // template number spawned
  std::int32_t loops = 0;        // completed passes over the loop

  // The template number a saved level plays (as the first frame works it out, a negative saved
  // level playing the first); 0 when every level is a tutorial level and none is left to loop.
  static std::int32_t TemplateNumber(std::int32_t savedLevel, std::int32_t levelCount,
                                     const std::vector<std::int32_t>& tutorialLevels);
  // Reads into the resource store, ahead of the game scene's first frame, the level template the
  // saved level will spawn with the first manager in `scene` (the game scene as read). A template
  // that cannot be read is logged by the store, once, as the spawn would.
  static void PreloadLevel(const engine::Template& scene);

  static void describe(engine::Fields<LevelSpawnManager>& f) {
    f("levelCount", &LevelSpawnManager::levelCount)("tutorialLevels", &LevelSpawnManager::tutorialLevels)(
        "openThis", &LevelSpawnManager::openThis)("openThisLevel", &LevelSpawnManager::openThisLevel)(
        "spawn", &LevelSpawnManager::spawn);
  }

 protected:
  void onWake() override;
  void onFirstFrame() override;
  void onDestroyed() override;

 private:
  void SetValues();
  void SpawnLevel();

  std::vector<std::int32_t> lvlList;
  bool looped = false;
  engine::TemplateRef obj;
  std::int32_t savedLevel_ = 0;
  std::int32_t tutorialCount_ = 0;
};

}  // namespace level
