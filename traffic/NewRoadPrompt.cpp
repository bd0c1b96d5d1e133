// The prompt towards a road that opens later in the level: the arrow on the new road and "GO TO THE
// NEW ROAD" until the character comes within 15 m of it; the first road may shut its lanes 0 and 1
// and leave the list when that happens.
#include <glm/geometric.hpp>

#include "StandardAssets/SA.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "level/LevelController.h"
#include "player/PlayerController.h"
#include "traffic/RoadManager.h"
#include "tutorial/TutorialArrow.h"
#include "tutorial/UIManager.h"

namespace traffic {
namespace {

constexpr float kReachedDistance = 15;

float levelPercent() {
  level::LevelController* goal = level::LevelController::scr;
  return goal ? goal->curCrashPoint / goal->neededCrashPoint * 100.0f : 0.0f;
}

}  // namespace

void RoadManager::onFrame() {
  if (StandardAssets::SA::IsGame() && canShowNewRoad) NewRoadPrompt();
}

// Raised again every frame until the character gets there: with the first road kept, the same road
// is found each time; once it has left the list, the scan goes on from the next one.
void RoadManager::NewRoadPrompt() {
  tutorial::TutorialArrow* arrow = tutorial::TutorialArrow::scr;
  tutorial::UIManager* hud = tutorial::UIManager::scr;
  if (roads.size() >= 2) {
    for (std::size_t r = 1; r < roads.size(); ++r) {
      if (!(roads[r].firstLaneInfo.activatePercent <= levelPercent())) continue;
      const bool stopFirst = roads[0].stopSpawnAfterNewRoad;
      if (stopFirst && roads[0].roadScript)
        for (std::size_t lane = 0; lane < 2 && lane < roads[0].roadScript->lanes.size(); ++lane)
          roads[0].roadScript->lanes[lane].isLaneActive = false;
      if (!isNewRoadActive)
        engine::trace("new_road", [&] {
          return engine::TraceFields{{"road", roads[r].roadScript ? roads[r].roadScript->roadIndex : static_cast<int>(r)}};
        });
      if (arrow) {
        arrow->targets.clear();
        if (roads[r].roadScript) arrow->targets.push_back(&roads[r].roadScript->transform());
      }
      isNewRoadActive = true;
      if (arrow && !arrow->targets.empty()) arrow->ChangeTarget(0, true);
      if (hud) hud->ShowTutorialText("GO TO THE NEW ROAD", false);
      if (stopFirst) roads.erase(roads.begin());
      break;
    }
  }
  if (isNewRoadActive && arrow && !arrow->targets.empty() && player::PlayerController::scr) {
    const glm::vec3 character = player::PlayerController::scr->transform().position();
    if (glm::distance(character, arrow->targets[0]->position()) < kReachedDistance) {
      arrow->object().setActive(false);
      if (hud) hud->HideTutorialText();
      isNewRoadActive = false;
      canShowNewRoad = false;
      engine::trace("new_road_reached");
    }
  }
}

}  // namespace traffic
