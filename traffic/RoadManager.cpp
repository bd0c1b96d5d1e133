/*
 * Fills the car pools on the first frame and then switches the used lanes on with their delay and
 * percentage. Each used lane gets its own instance of each template, so 3 templates on a road with
 * 2 used lanes make 6 cars. The roads own the lists from there on; this class keeps only the
 * settings and the roads it pooled.
 */
#include "traffic/RoadManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "traffic/CarController.h"

namespace traffic {

RoadManager* RoadManager::scr = nullptr;

bool RoadManager::Road::usesLane(int lane) const {
  switch (lane) {
    case 0: return true;
    case 1: return useSecondLane;
    case 2: return useThirdLane;
    case 3: return useFourthLane;
    default: return false;
  }
}

// Lane 0 and numbers outside 0..3 share the first lane's settings, so the reference is valid for
// whatever number comes in.
const RoadManager::LaneInfo& RoadManager::Road::laneInfo(int lane) const {
  switch (lane) {
    case 1: return secondLaneInfo;
    case 2: return thirdLaneInfo;
    case 3: return fourthLaneInfo;
    default: return firstLaneInfo;
  }
}

void RoadManager::onWake() { scr = this; }

bool RoadManager::anyCarCrashed() const {
  // Looks only at cars out on roads still in `roads`; a road the prompt has dropped no longer
  // counts.
  for (const Road& road : roads) {
    if (!road.roadScript) continue;
    for (const auto& lane : road.roadScript->lanes)
      for (const CarController* car : lane.activeCars)
        if (car->isCrashed) return true;
  }
  return false;
}

void RoadManager::onDestroyed() {
  // Clears the pointer only if it is still this manager's, so a later one that has taken over
  // stays reachable.
  if (scr == this) scr = nullptr;
}

void RoadManager::onFirstFrame() {
  SpawnCars();
  SetRoadValues();
}

void RoadManager::SpawnCars() {
  pooledRoads.clear();
  pooledRoads.reserve(roads.size());
  for (std::size_t r = 0; r < roads.size(); ++r) {
    RoadScript* road = roads[r].roadScript;
    if (!road) {
      engine::log::error("RoadManager: road " + std::to_string(r) + " has no roadScript", &object());
      continue;
    }
    // Stored on the road itself, so it keeps this number when the prompt erases road 0 and the
    // rest move up.
    road->roadIndex = static_cast<int>(r);
    pooledRoads.push_back(road);
    for (int lane = 0; lane < 4; ++lane) {
      if (!roads[r].usesLane(lane)) continue;
      for (const engine::TemplateRef& prefab : carPrefabs) {
        if (!prefab) continue;
        engine::SceneObject* instance = engine().instantiate(*prefab);
        if (!instance) continue;
        auto* car = instance->getComponent<CarController>();
        if (!car) {
          engine::log::error("RoadManager: car template " + prefab->path() + " has no CarController", &object());
          engine().destroy(*instance);
          continue;
        }
        // Unique in the level: the template's name, the road and the lane ("Taxi/0/1").
        instance->setName(instance->name() + "/" + std::to_string(r) + "/" + std::to_string(lane));
        // Done before GetCars, which switches the object off and puts the car in the pool.
        car->prepareForPlay();
        road->GetCars(car, lane);
      }
    }
  }
}

void RoadManager::SetRoadValues() {
  for (const Road& road : roads) {
    if (!road.roadScript) continue;
    // A lane not in use gets no call and keeps the values it was loaded with.
    for (int lane = 0; lane < 4; ++lane)
      if (road.usesLane(lane))
        road.roadScript->UpdateLaneValues(lane, true, road.laneInfo(lane).spawnDelay, road.laneInfo(lane).activatePercent);
  }
}

}  // namespace traffic
