/*
 * Runs the life of a level from shared static state. StartGame raises the game flag and EndGame
 * lowers it; a win also advances the record and saves it before the level-end event goes out. The
 * single component instance matters only as the host for delayed work, so most operations also
 * function without it. Scene changes, haptics, colour conversion and object paths are helpers
 * beside that flow.
 */
#include "StandardAssets/SA.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "level/GameManager.h"
#include "StandardAssets/EventScript.h"
#include "StandardAssets/FadeScript.h"
#include "StandardAssets/GameSounds.h"
#include "StandardAssets/PanelManager.h"
#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SaveDataFile.h"
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

SA* SA::instance = nullptr;
Initialize* SA::Init = nullptr;
SettingsData* SA::Settings = nullptr;
std::unique_ptr<SaveData> SA::SaveData;
TextSettingsData* SA::TextSettingsData = nullptr;
bool SA::_isGame = false;

void SA::onWake() { instance = this; }

void SA::onDestroyed() {
  // Another SA may have woken since and taken the place; only the current holder clears the
  // pointer.
  if (instance == this) instance = nullptr;
}

bool SA::IsGame() { return _isGame; }

void SA::IsGame(bool value) {
  _isGame = value;
  Hide::Log(value ? "IsGame set true" : "IsGame set false");
}

void SA::StartGame(bool openPanel) {
  if (IsGame()) {
    Hide::Log("Game already started");
    return;
  }
  // The flag goes up before the event and the panels, so a nested StartGame call returns early
  // instead of starting the level twice.
  IsGame(true);
  engine::trace("game_started");
  if (level::GameManager::instance) level::GameManager::instance->EventLevelStart();
  if (openPanel && PanelManager::manager) {
    PanelManager::manager->Activate(PanelType::menu, false);
    PanelManager::manager->Activate(PanelType::game, true);
  }
}

// Once the flag is down, a repeated call is ignored, so one win is not counted twice; forceEnd
// bypasses that guard, and a forced win counts again.
void SA::EndGame(bool win, float delay, bool forceEnd, bool openPanel) {
  if (!IsGame() && !forceEnd) {
    Hide::Log("SA.IsGame is false.");
    return;
  }
  IsGame(false);
  engine::trace("game_ended", [&] { return engine::TraceFields{{"win", win}}; });
  if (win) {
    if (!SaveData) SaveData = std::make_unique<StandardAssets::SaveData>();
    // Winning at level 4 stores 5, so GetLevel already gives the next level when EventLevelEnd
    // runs below.
    SaveData->level = oneMore(SaveData->level, "the saved level");
    Save();
  }
  if (openPanel) {
    // The manager is looked up when the panel opens: after a delay it may belong to a new scene.
    auto openPanelNow = [win] {
      GameSounds::Play(win ? GameSounds::Cue::win : GameSounds::Cue::lose);  // the panel comes in on its jingle
      if (!PanelManager::manager) return;
      if (win) PanelManager::manager->WinPanel();
      else PanelManager::manager->LosePanel();
    };
    // Without the boot's SA there is no host to wait on: open now rather than never.
    if (delay == 0 || !instance) openPanelNow();
    else instance->startSequence(Timer(delay, openPanelNow));
  }
  if (level::GameManager::instance) level::GameManager::instance->EventLevelEnd(win);
}

void SA::Save() {
  // Without a settings asset the defaults hold, and they save.
  if (Settings && !Settings->loadSettings.loadSaveData) return;
  const StandardAssets::SaveData record = SaveData ? *SaveData : StandardAssets::SaveData{};
  std::string error;
  if (!writeSaveFile(Hide::SavePathNow(), record, error)) {
    engine::log::error("SA: progress not saved, the last good save is kept: " + error);
    return;
  }
  engine::trace("save_written", [&] { return engine::TraceFields{{"level", record.level}}; });
}

std::int32_t SA::GetLevel() { return SaveData ? SaveData->level : 0; }

// The action is taken by value because the coroutine keeps it across the wait, after the caller's
// own copy may be gone.
engine::Sequence SA::Timer(float time, std::function<void()> action) {
  co_await engine::realSeconds(time);
  if (action) action();
}

void SA::ReloadScene(int sceneIndex) {
  // The load sits in the fade's callback, with NextScene called before the scene is replaced.
  FadeScript::StartFade(true, [sceneIndex] {
    EventScript::NextScene();
    LoadScene(sceneIndex);
  });
}

void SA::LoadScene(int sceneIndex) {
  engine::Engine* engine = engine::Engine::current();
  if (!engine) {
    engine::log::error("SA: no engine to load scene " + std::to_string(sceneIndex));
    return;
  }
  engine->loadScene(sceneIndex);
}

void SA::PlayHaptic(HapticTypes haptic) {
  if (!level::GameManager::canPlayHaptic) return;
  // The permission is used up by each call, even one whose kind is out of range; further calls do
  // nothing until it is set again.
  level::GameManager::canPlayHaptic = false;
  auto kind = static_cast<std::int32_t>(haptic);
  if (kind >= 0 && kind <= static_cast<std::int32_t>(HapticTypes::HeavyImpact)) playPlatformHaptic(haptic);
}

// Splits the hue circle into six sectors, with f the position inside one. Hue 0.5 at full
// saturation and value gives sector 3, f 0, p 0 and q 1, hence cyan (0, 1, 1).
glm::vec4 SA::HSVToRGB(float h, float s, float v, float alpha) {
  if (s == 0) return {v, v, v, alpha};
  float sector = std::floor(h * 6);
  float f = h * 6 - sector;
  float p = v * (1 - s);
  float q = v * (1 - s * f);
  float t = v * (1 - s * (1 - f));
  int i = static_cast<int>(sector) % 6;
  // The remainder of a negative number is negative in C++: hue -0.25 gives sector -2, which
  // becomes 4, the same as hue 0.75.
  if (i < 0) i += 6;
  switch (i) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

glm::vec4 SA::HSVToRGB360(float h, float s, float v, float alpha) {
  // For example 180, 100, 100, 100 becomes 0.5, 1, 1, 1.
  return HSVToRGB(h / 360, s / 100, v / 100, alpha / 100);
}

// Climbs to the root first and appends names on the way back, giving "Root/Child/Leaf".
std::string SA::GetHierachyPath(const engine::SceneObject& object) {
  const engine::Transform* parent = object.transform().parent();
  if (!parent) return object.name();
  return GetHierachyPath(parent->object()) + "/" + object.name();
}

}  // namespace StandardAssets
