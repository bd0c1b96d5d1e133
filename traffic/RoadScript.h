#pragma once
// A road of up to four lanes. Each lane holds a pool of parked cars and releases one at a time at
// its rhythm, once the level's crash progress has reached the lane's percentage; its walls come
// down when it opens. Cars park themselves back in their lane's pool (CarController).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace traffic {

class CarController;

class RoadScript : public engine::Component {
 public:
  struct Lane {
    std::vector<engine::Transform*> carPath;  // driving order; entry 0 is never a target
    engine::Transform* spawnP = nullptr;
    engine::Transform* endP = nullptr;  // a car appearing at spawnP faces this point
    std::vector<engine::SceneObject*> walls;
    bool isWallsActive = true;
    bool isLaneActive = false;  // these three are written by UpdateLaneValues
    float neededPercent = 0;
    float spawnDelay = 0;
    float timer = 0;
    std::vector<CarController*> deactiveCars;  // parked, inactive
    std::vector<CarController*> activeCars;    // out on the road
    bool opened = false;                       // for the trace: the lane has counted as open once
    int poolSize = 0;                          // cars the lane was given (GetCars)

    static void describe(engine::Fields<Lane>& f) {
      f("carPath", &Lane::carPath)("spawnP", &Lane::spawnP)("endP", &Lane::endP)("walls", &Lane::walls)(
          "isWallsActive", &Lane::isWallsActive)("isLaneActive", &Lane::isLaneActive)(
          "neededPercent", &Lane::neededPercent)("spawnDelay", &Lane::spawnDelay)("timer", &Lane::timer);
    }
  };

  std::vector<Lane> lanes;

  void UpdateLaneValues(int laneNumber, bool inUse, float delay, float percent);
  // Parks a new car in the lane's pool and hands it its lane.
  void GetCars(CarController* newCar, int laneNumber);
  void DisableSpawn() { canSpawn = false; }
  void ActivateSpawn() { canSpawn = true; }
  void DeactivateWalls(int laneIndex);

  // The road's index in the road manager's list (for the trace), set when the pools are filled.
  int roadIndex = 0;

  static void describe(engine::Fields<RoadScript>& f) { f("lanes", &RoadScript::lanes); }

 private:
  void onFrame() override;
  void ActivateCar(int laneNumber);

  bool firstSpawn = false;
  bool canSpawn = true;
};

}  // namespace traffic
