/*
 * Walks the two lists of each lane of each pooled road and stops at the first entry that breaks a
 * rule, handing back its text, car, road and lane. Entries are checked before the lane's total,
 * because the total proves something only once repeats and cars of other lanes are ruled out.
 * Nothing is changed on the way, and text is built only when a fault is described.
 */
#include "traffic/PoolInvariants.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "traffic/CarController.h"
#include "traffic/RoadManager.h"

namespace traffic {
namespace {

// `from` lets the search for repeats start behind the entry being tested, so that a car does not
// match itself.
bool holds(const std::vector<CarController*>& list, const CarController* car, std::size_t from = 0) {
  for (std::size_t i = from; i < list.size(); ++i)
    if (list[i] == car) return true;
  return false;
}

// Faults of one list; `parked` tells which of the lane's two it is. A lane holds a handful of cars,
// so the look-ups for repeats are plain scans.
const char* listFault(const RoadScript& road, int laneNumber, const RoadScript::Lane& lane, bool parked,
                      std::size_t i) {
  const std::vector<CarController*>& list = parked ? lane.deactiveCars : lane.activeCars;
  const CarController* car = list[i];
  // Has to come first, since the tests below read through the pointer.
  if (!car) return "an empty entry in a list";
  if (car->myRoad != &road || car->myLaneNumber != laneNumber) return "in the list of a lane not its own";
  if (holds(list, car, i + 1)) return parked ? "twice among the parked cars" : "twice among the cars out";
  // Testing this from the parked side is enough: a car in both lists is met while the parked list
  // is walked.
  if (parked && holds(lane.activeCars, car)) return "in both lists";
  const bool active = car->object().activeSelf();
  if (parked && active) return "parked but switched on";
  if (!parked && !active) return "out on the road but switched off";
  return nullptr;
}

}  // namespace

PoolFault checkPools(const RoadManager& manager) {
  for (const RoadScript* road : manager.pooledRoads) {
    for (std::size_t l = 0; l < road->lanes.size(); ++l) {
      const RoadScript::Lane& lane = road->lanes[l];
      const int laneNumber = static_cast<int>(l);
      for (const bool parked : {true, false}) {
        const std::vector<CarController*>& list = parked ? lane.deactiveCars : lane.activeCars;
        for (std::size_t i = 0; i < list.size(); ++i)
          if (const char* what = listFault(*road, laneNumber, lane, parked, i))
            return {what, list[i], road->roadIndex, laneNumber};
      }
      // No repeats and no strangers: the lane's cars are all there when the count is right.
      const int listed = static_cast<int>(lane.deactiveCars.size() + lane.activeCars.size());
      // With a pool of 3, two parked cars and none out give 2, reported as "2 listed of 3". No
      // single car can be named, so the car stays null.
      if (listed != lane.poolSize)
        return {"cars missing from the lane's lists", nullptr, road->roadIndex, laneNumber, listed, lane.poolSize};
    }
  }
  return {};
}

std::string PoolFault::describe() const {
  if (!what) return "the pools hold";
  std::string line = "road " + std::to_string(road) + " lane " + std::to_string(lane);
  if (car) line += ", " + car->object().name();
  line += ": ";
  line += what;
  // Only a count fault sets these two; for the others both stay 0 and the bracket is left out.
  if (listed != pooled) line += " (" + std::to_string(listed) + " listed of " + std::to_string(pooled) + ")";
  return line;
}

}  // namespace traffic
