/*
 * Runs each lane's release timer while the game is in play and sends out a random parked car when
 * it is full. RoadManager first fills the pools through GetCars and sets the rhythm through
 * UpdateLaneValues; the frame loop then only moves cars from the parked list to the list of cars
 * out.
 */
#include "traffic/RoadScript.h"

#include "StandardAssets/SA.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "level/LevelController.h"
#include "traffic/CarController.h"

namespace traffic {
namespace {

// The share of the level's goal gathered so far, in percent; 0 without a level goal.
float levelProgressPercent() {
  const level::LevelController* goal = level::LevelController::scr;
  if (!goal || goal->neededCrashPoint <= 0) return 0;
  // For example, 30 points of a needed 120 give 25, which opens lanes asking for 25 percent or
  // less.
  return goal->curCrashPoint / goal->neededCrashPoint * 100;
}

}  // namespace

void RoadScript::UpdateLaneValues(int laneNumber, bool inUse, float delay, float percent) {
  if (laneNumber < 0 || laneNumber >= static_cast<int>(lanes.size())) return;
  Lane& lane = lanes[static_cast<std::size_t>(laneNumber)];
  lane.isLaneActive = inUse;
  lane.spawnDelay = delay;
  lane.neededPercent = percent;
}

void RoadScript::GetCars(CarController* newCar, int laneNumber) {
  if (!newCar || laneNumber < 0 || laneNumber >= static_cast<int>(lanes.size())) return;
  Lane& lane = lanes[static_cast<std::size_t>(laneNumber)];
  lane.deactiveCars.push_back(newCar);
  // Counted here and not touched by a release, so checkPools can compare it with the two lists.
  ++lane.poolSize;
  // Room for the whole pool in both lists, so releasing and parking never allocate.
  lane.activeCars.reserve(lane.deactiveCars.size());
  newCar->object().setActive(false);
  // The car keeps a pointer to this very list, so `lanes` must not be resized once cars have been
  // handed out.
  newCar->GetMyRoad(this, laneNumber, lane.carPath);
}

void RoadScript::DeactivateWalls(int laneIndex) {
  for (engine::SceneObject* wall : lanes[static_cast<std::size_t>(laneIndex)].walls)
    if (wall) wall->setActive(false);
}

void RoadScript::onFrame() {
  if (!StandardAssets::SA::IsGame()) return;
  // Needs the delays already set. A delay of 10 starts the timer at 9, a delay of 0.5 at -0.5: one
  // second short either way.
  if (!firstSpawn) {
    // A lane's first car comes 1 s after it starts counting.
    for (Lane& lane : lanes) lane.timer = lane.spawnDelay - 1;
    firstSpawn = true;
  }
  if (!canSpawn) return;
  const float progress = levelProgressPercent();
  const float dt = engine().time().deltaTime;
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    Lane& lane = lanes[i];
    // A lane still waiting for its percentage does not count time, so its first second starts when
    // it opens.
    if (!lane.isLaneActive || lane.neededPercent > progress) continue;
    if (!lane.opened) {
      lane.opened = true;
      engine::trace("lane_opened", [&] { return engine::TraceFields{{"road", roadIndex}, {"lane", i}}; });
    }
    if (lane.isWallsActive && !lane.walls.empty()) {
      DeactivateWalls(static_cast<int>(i));
      lane.isWallsActive = false;
    }
    if (lane.timer >= lane.spawnDelay) {
      ActivateCar(static_cast<int>(i));
      // Also reset when the pool was empty, so the next try comes a full delay later.
      lane.timer = 0;
    } else {
      lane.timer += dt;
    }
  }
}

void RoadScript::ActivateCar(int laneNumber) {
  Lane& lane = lanes[static_cast<std::size_t>(laneNumber)];
  if (lane.deactiveCars.empty()) return;
  const int index = engine::Random::range(0, static_cast<int>(lane.deactiveCars.size()));
  CarController* car = lane.deactiveCars[static_cast<std::size_t>(index)];
  car->ActivateCar();
  // Joining one list and leaving the other within the same call keeps the lane's total equal to
  // its pool size.
  lane.activeCars.push_back(car);
  lane.deactiveCars.erase(lane.deactiveCars.begin() + index);
  engine::trace("car_released", [&] {
    return engine::TraceFields{{"road", roadIndex}, {"lane", laneNumber}, {"car", car->object().name()}};
  });
}

}  // namespace traffic
