/*
 * Ties the level's component classes to string names in the engine's type registry; a name changed
 * here must change in the scene data too.
 */
#include "level/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "level/DevPanel.h"
#include "level/GameManager.h"
#include "level/LevelController.h"
#include "level/LevelSpawnManager.h"

namespace level {

void registerTypes() {
  engine::registerType<LevelSpawnManager>("LevelSpawnManager");
  engine::registerType<LevelController>("LevelController");
  engine::registerType<GameManager>("GameManager");
  engine::registerType<DevPanel>("DevPanel");
}

}  // namespace level
