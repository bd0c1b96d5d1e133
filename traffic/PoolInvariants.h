#pragma once
// The car pools' invariants, cheap enough to check every frame of play (no allocation, a few
// comparisons a car): every car of a lane is in exactly one of its lane's two lists, a parked car's
// scene object is switched off and a car out on the road is switched on.
#include <string>

namespace traffic {

class CarController;
class RoadManager;

struct PoolFault {
  const char* what = nullptr;  // why the pools are wrong; null while they hold
  const CarController* car = nullptr;  // the car at fault, when there is one
  int road = -1;
  int lane = -1;
  int listed = 0;  // cars in the lane's two lists, and cars the lane was given, for a count fault
  int pooled = 0;

  explicit operator bool() const { return what != nullptr; }
  // One line for the log, e.g. "road 0 lane 1, Taxi/0/1: in both lists". It allocates: call it only
  // for a fault.
  std::string describe() const;
};

// The first fault of the level's pools, in road, lane and list order; none when they hold.
PoolFault checkPools(const RoadManager& manager);

}  // namespace traffic
