/*
 * Works out which level template the saved level plays and instantiates it. The first frame runs
 * SetValues and then SpawnLevel, which relies on the list, the loop flag and the clamped level
 * that SetValues leaves behind. TemplateNumber does the same arithmetic without a manager's state,
 * so PreloadLevel can load that template before the first frame. The two calculations must be
 * changed together, or the preload reads one template and the spawn another.
 */
#include "level/LevelSpawnManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/data/Resources.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SaveData.h"

namespace level {

LevelSpawnManager* LevelSpawnManager::scr = nullptr;
engine::SceneObject* LevelSpawnManager::currentLevel = nullptr;

void LevelSpawnManager::onWake() { scr = this; }

void LevelSpawnManager::onDestroyed() {
  currentLevel = nullptr;
  if (scr == this) scr = nullptr;
}

void LevelSpawnManager::onFirstFrame() {
  SetValues();
  SpawnLevel();
}

// With levelCount 5 and tutorialLevels {1, 2}, saved level 4 is still in order and gives template
// 5. Saved level 5 starts the loop over {3, 4, 5}: (5 - 2) % 3 = 0 gives template 3, and saved
// level 6 gives 4.
std::int32_t LevelSpawnManager::TemplateNumber(std::int32_t savedLevel, std::int32_t levelCount,
                                               const std::vector<std::int32_t>& tutorialLevels) {
  const std::int32_t L = std::max<std::int32_t>(savedLevel, 0);
  std::vector<std::int32_t> list;
  for (std::int32_t i = 1; i <= std::max<std::int32_t>(levelCount, 1); ++i) list.push_back(i);
  const bool loop = L >= static_cast<std::int32_t>(list.size());
  if (loop)
    for (std::int32_t t : tutorialLevels)
      if (auto it = std::find(list.begin(), list.end(), t); it != list.end()) list.erase(it);
  if (list.empty()) return 0;
  const auto R = static_cast<std::int32_t>(list.size());
  std::int32_t index = loop ? (L - static_cast<std::int32_t>(tutorialLevels.size())) % R : L % R;
  // The remainder takes the sign of the dividend. With levelCount 3 and tutorialLevels {1, 7, 8,
  // 9}, saved level 3 gives (3 - 4) % 2 = -1, which becomes index 1 of {2, 3}.
  if (index < 0) index += R;
  return list[static_cast<size_t>(index)];
}

void LevelSpawnManager::PreloadLevel(const engine::Template& scene) {
  const LevelSpawnManager* manager = nullptr;
  for (const engine::SceneObject* root : scene.roots())
    if ((manager = root->getComponentInChildren<LevelSpawnManager>(true))) break;
  // Stops in the cases where SpawnLevel would spawn nothing or take openThisLevel, since neither
  // needs a numbered template.
  if (!manager || !manager->spawn || (manager->openThis && manager->openThisLevel)) return;
  const std::int32_t number = TemplateNumber(StandardAssets::SA::GetLevel(), manager->levelCount, manager->tutorialLevels);
  if (number > 0) engine::Resources::global().loadTemplate("Levels/Level " + std::to_string(number));
}

// Meant to run once per manager: lvlList is appended to without being cleared, so a second call
// would list the levels twice.
void LevelSpawnManager::SetValues() {
  savedLevel_ = StandardAssets::SA::GetLevel();
  if (savedLevel_ < 0) {
    engine::log::warning("SA: the saved level is negative (" + std::to_string(savedLevel_) + "); playing the first level",
                         &object());
    savedLevel_ = 0;
  }
  const std::int32_t L = savedLevel_;
  levelCount = std::max<std::int32_t>(levelCount, 1);  // as the editor would have raised it
  levelNumber = StandardAssets::oneMore(L, "the level number");
  for (std::int32_t i = 1; i <= levelCount; ++i) lvlList.push_back(i);
  // Saved levels count from 0, so a saved level equal to levelCount is the first one past the
  // ordered run.
  if (L >= static_cast<std::int32_t>(lvlList.size())) {
    for (std::int32_t t : tutorialLevels)
      if (auto it = std::find(lvlList.begin(), lvlList.end(), t); it != lvlList.end()) lvlList.erase(it);
    looped = true;
    tutorialCount_ = static_cast<std::int32_t>(tutorialLevels.size());
    const auto R = static_cast<std::int32_t>(lvlList.size());
    // An empty list would make the division below divide by zero. With five levels and two
    // tutorials, saved level 5 gives loops (5 - 2) / 3 = 1, because the ordered run already played
    // the three looping levels once; saved level 8 gives 2.
    if (R == 0) engine::log::error("SA: every level template is a tutorial level; nothing is left to loop", &object());
    else loops = (L - tutorialCount_) / R;
  }
}

void LevelSpawnManager::SpawnLevel() {
  if (!spawn) return;
  engine::TemplateRef chosen;
  // The override bypasses the list, so levelName stays 0 in the trace while levelNumber still
  // follows the saved level.
  if (openThis && openThisLevel) {
    chosen = openThisLevel;
  } else {
    if (lvlList.empty()) return;  // reported when the values were computed
    const auto R = static_cast<std::int32_t>(lvlList.size());
    std::int32_t index = looped ? (savedLevel_ - tutorialCount_) % R : savedLevel_ % R;
    if (index < 0) index += R;  // more tutorial entries than levels played
    levelName = lvlList[static_cast<size_t>(index)];
    chosen = engine::Resources::global().loadTemplate("Levels/Level " + std::to_string(levelName));
  }
  obj = chosen;
  if (!obj) return;  // the store has logged why
  currentLevel = engine().instantiate(*obj);
  if (!currentLevel) return;
  engine::trace("level_spawned", [&] {
    return engine::TraceFields{{"levelNumber", levelNumber}, {"levelName", levelName}, {"loops", loops}};
  });
}

}  // namespace level
