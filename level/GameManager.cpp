/*
 * Gathers the level's numbers from the spawner and the save record and sends them as analytics
 * events, and paces haptics through a shared flag. The level events build on levelParameters, so
 * they carry the same base fields. Either source may be absent, in which case zeros stand in.
 */
#include "level/GameManager.h"

#include "engine/core/Engine.h"
#include "level/LevelSpawnManager.h"
#include "StandardAssets/EventScript.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SaveData.h"

namespace level {

using StandardAssets::EventScript;
using StandardAssets::SA;

GameManager* GameManager::instance = nullptr;
bool GameManager::canPlayHaptic = false;

void GameManager::onWake() { instance = this; }

void GameManager::onDestroyed() {
  // Another manager may have woken before this one is destroyed; its instance must stay.
  if (instance == this) instance = nullptr;
}

// Once the flag is cleared, it takes at least 0.1 s of frame time to set it again: at 0.016 s a
// frame, the seventh frame does it (0.112). Time does not build up while the flag is set.
void GameManager::onFrame() {
  if (canPlayHaptic) return;
  hapticTime += engine().time().deltaTime;
  if (hapticTime >= 0.1f) {
    canPlayHaptic = true;
    hapticTime = 0;
  }
}

// A scene without a spawner reports the numbers of one that spawned nothing.
std::int32_t GameManager::levelNumber() const { return LevelSpawnManager::scr ? LevelSpawnManager::scr->levelNumber : 0; }

StandardAssets::AnalyticsParameters GameManager::levelParameters(std::int32_t levelCount) const {
  const LevelSpawnManager* spawner = LevelSpawnManager::scr;
  return {{"level_number", levelNumber()},
          {"level_name", spawner ? spawner->levelName : 0},
          {"level_count", levelCount},
          {"level_loop", StandardAssets::oneMore(spawner ? spawner->loops : 0, "level_loop")},
          {"level_random", std::string("False")},
          {"level_type", std::string("normal")}};
}

void GameManager::EventLevelStart() {
  const std::int32_t starts = SA::SaveData ? SA::SaveData->levelStarts : 0;
  EventScript::LevelStart(levelParameters(starts));
  // Each start is sent twice, once with parameters and once as a name that carries the level
  // number.
  EventScript::LevelStart("levelStart_" + EventScript::FourDigits(levelNumber()));
}

void GameManager::EventLevelEnd(bool win) {
  const std::int32_t starts = SA::SaveData ? SA::SaveData->levelStarts : 0;
  StandardAssets::AnalyticsParameters parameters = levelParameters(StandardAssets::oneMore(starts, "level_count"));
  // Added at the end of the shared fields, so these three appear only in the end event.
  parameters.emplace_back("result", std::string(win ? "win" : "lose"));
  parameters.emplace_back("progress", 100);
  parameters.emplace_back("continue", 0);
  EventScript::LevelEnd(std::move(parameters));
  EventScript::LevelEnd(levelNumber(), win);
}

void GameManager::EventTutorial(const std::string& step) {
  EventScript::CustomEvent("tutorial", {{"level_number", levelNumber()}, {"step_name", step}});
}

void GameManager::EventCustomExample() { EventScript::CustomEvent("example", {{"level_number", levelNumber()}}); }

}  // namespace level
