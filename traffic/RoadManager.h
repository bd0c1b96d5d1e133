#pragma once
// The level's roads: fills every used lane's pool with one car of each car template on the first
// frame, then hands each road its lane settings. Cars are never created or destroyed after that.
// When a later road opens, it points the character to it (NewRoadPrompt.cpp).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "traffic/RoadScript.h"

namespace traffic {

class RoadManager : public engine::Component {
 public:
  struct LaneInfo {
    float spawnDelay = 10;      // seconds between two cars
    float activatePercent = 0;  // level progress percent from which the lane runs

    static void describe(engine::Fields<LaneInfo>& f) {
      f("spawnDelay", &LaneInfo::spawnDelay)("activatePercent", &LaneInfo::activatePercent);
    }
  };

  struct Road {
    bool useSecondLane = false;
    bool useThirdLane = false;
    bool useFourthLane = false;
    bool stopSpawnAfterNewRoad = false;  // read on road 0 only, by the new-road prompt
    LaneInfo firstLaneInfo;
    LaneInfo secondLaneInfo;
    LaneInfo thirdLaneInfo;
    LaneInfo fourthLaneInfo;
    RoadScript* roadScript = nullptr;

    static void describe(engine::Fields<Road>& f) {
      f("useSecondLane", &Road::useSecondLane)("useThirdLane", &Road::useThirdLane)("useFourthLane", &Road::useFourthLane)(
          "stopSpawnAfterNewRoad", &Road::stopSpawnAfterNewRoad)("firstLaneInfo", &Road::firstLaneInfo)(
          "secondLaneInfo", &Road::secondLaneInfo)("thirdLaneInfo", &Road::thirdLaneInfo)(
          "fourthLaneInfo", &Road::fourthLaneInfo)("roadScript", &Road::roadScript);
    }
    // Whether lane 0..3 of the road is used; lane 0 always is.
    bool usesLane(int lane) const;
    const LaneInfo& laneInfo(int lane) const;
  };

  static RoadManager* scr;

  std::vector<engine::TemplateRef> carPrefabs;
  std::vector<Road> roads;  // road 0 is the one the level starts on
  // Every road given cars on the first frame, kept when the new-road prompt drops the first road
  // from `roads` (its cars out still drive on and park back into its lanes).
  std::vector<const RoadScript*> pooledRoads;

  void SpawnCars();
  void SetRoadValues();
  // Whether a car in one of the roads' lanes has crashed (for tools that wait for the first crash).
  bool anyCarCrashed() const;

  static void describe(engine::Fields<RoadManager>& f) {
    f("carPrefabs", &RoadManager::carPrefabs)("roads", &RoadManager::roads);
  }

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  void onFirstFrame() override;
  void onFrame() override;
  // The prompt towards a road that opens later (NewRoadPrompt.cpp).
  void NewRoadPrompt();

  // The new-road prompt's state.
  bool isNewRoadActive = false;
  bool canShowNewRoad = true;
};

}  // namespace traffic
