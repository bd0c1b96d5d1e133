// The crossing level played by the real game, headless, from an input script that taps PLAY, its
// bar set past the share where the side road's lanes open and its goal out of reach: cars of both
// roads meet at the crossing and crash; some get back onto their lanes, some break apart and park.
// Every frame each car of every lane is in exactly one of its lane's lists, and by the end every car
// that went out has come back to its pool.
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "StandardAssets/PlatformServices.h"
#include "StandardAssets/SA.h"
#include "app/GameServices.h"
#include "app/GameSetup.h"
#include "app/HeadlessRun.h"
#include "app/SaveTool.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "level/LevelController.h"
#include "tests/engine/data/TempFolder.h"
#include "traffic/CarController.h"
#include "traffic/PoolInvariants.h"
#include "traffic/RoadManager.h"

namespace traffic {
namespace {

// Checks the pools at the start of every frame, and keeps the first fault it sees.
class PoolCheck : public engine::InputStage {
 public:
  void processInput() override {
    if (!RoadManager::scr) return;
    if (const PoolFault fault = checkPools(*RoadManager::scr)) {
      if (faultyFrames++ == 0) firstFault = "frame " + std::to_string(frames) + ": " + fault.describe();
    }
    for (const RoadManager::Road& road : RoadManager::scr->roads)
      for (const RoadScript::Lane& lane : road.roadScript->lanes)
        if (!lane.activeCars.empty()) sawCarsOut = true;
    if (!opened && level::LevelController::scr && StandardAssets::SA::IsGame()) {
      // A goal out of reach, so the crashes at the crossing do not win the level first.
      level::LevelController& goal = *level::LevelController::scr;
      goal.neededCrashPoint = 1e6f;
      goal.curCrashPoint = goal.neededCrashPoint * kOpenShare;
      opened = true;
    }
    ++frames;
    // The level ends here if it has not ended by itself, so that the cars on the road come home.
    if (frames == kEndFrame) StandardAssets::SA::EndGame(false, 0, false, false);
  }
  static constexpr int kEndFrame = 60 * 35;
  static constexpr float kOpenShare = 0.6f;  // both side-road lanes open from 55 per cent
  bool opened = false;
  int faultyFrames = 0, frames = 0;
  std::string firstFault;
  bool sawCarsOut = false;
};

TEST(CrossingScenario, CarsMeetCrashRecoverBreakAndAllComeBackToTheirPools) {
  app::registerAllTypes();
  StandardAssets::SA::Hide::ResetProcessState();
  testing_support::TempFolder data;
  std::ostringstream out, err;
  ASSERT_EQ(0, app::runSaveTool({"save", "set", "level=3"}, data.path().string(), out, err)) << err.str();
  std::ofstream(data / "input.jsonl") << "{\"frame\": 70, \"tap\": [360, 900]}\n";

  engine::Random::seed(3);
  engine::Engine engine;
  auto services = app::installGameServices(engine);
  app::addGameScenes(engine, app::defaultAssetsDir());
  StandardAssets::setPersistentDataPath(data.path().string());
  engine.trace().setCapture(true);
  PoolCheck check;
  engine.addInputStage(&check);

  app::AppOptions options;
  options.headless = true;
  options.frames = PoolCheck::kEndFrame + 60 * 15;  // then 15 s for the last cars to come home
  options.inputFile = (data / "input.jsonl").string();
  options.dataDir = data.path().string();
  ASSERT_EQ(0, app::runHeadless(options, engine));
  engine.removeInputStage(&check);

  EXPECT_EQ(engine.trace().events("level_spawned").at(0)["levelName"], 4) << "the crossing level";
  EXPECT_TRUE(check.sawCarsOut);
  EXPECT_EQ(check.faultyFrames, 0) << check.firstFault;

  // From the trace: each car alternates released, parked, released, ... and ends parked.
  std::map<std::string, bool> out_;
  std::map<std::string, int> trips;
  int badOrder = 0;
  std::map<long, std::vector<std::string>> carCrashesByFrame;
  std::set<std::string> backOnLane;
  std::map<std::string, long> brokenAt;  // the car's last break, until it parks
  int brokenCars = 0, brokenParkedOnTime = 0;
  for (const std::string& line : engine.trace().lines()) {
    const auto e = nlohmann::json::parse(line);
    const std::string event = e["event"];
    if (event == "car_released") {
      badOrder += out_[e["car"]];
      out_[e["car"]] = true;
      ++trips[e["car"]];
    } else if (event == "car_parked") {
      badOrder += !out_[e["car"]];
      out_[e["car"]] = false;
      if (auto b = brokenAt.find(e["car"]); b != brokenAt.end()) {
        // A broken car parks 5 s after its break (300 frames; a frame either way for the sequence).
        const long after = e["frame"].get<long>() - b->second;
        brokenParkedOnTime += after >= 299 && after <= 301;
        brokenAt.erase(b);
      }
    } else if (event == "car_crashed" && e["partner"].is_string()) {
      carCrashesByFrame[e["frame"]].push_back(e["car"]);
    } else if (event == "car_broken") {
      brokenAt[e["car"]] = e["frame"];
      ++brokenCars;
    } else if (event == "car_on_lane") {
      backOnLane.insert(e["car"]);
    }
  }
  EXPECT_EQ(badOrder, 0) << "no car released while out, nor parked while parked";
  for (const auto& [car, isOut] : out_) EXPECT_FALSE(isOut) << car << " never came back";
  EXPECT_GT(trips.size(), 12u) << "cars of every lane went out";

  // Road index is the middle part of a car's name ("Taxi/1/0").
  auto roadOf = [](const std::string& car) { return car.substr(car.find('/') + 1, 1); };
  int crossingCrashes = 0;
  for (const auto& [frame, cars] : carCrashesByFrame)
    if (cars.size() == 2 && roadOf(cars[0]) != roadOf(cars[1])) ++crossingCrashes;
  EXPECT_GE(crossingCrashes, 1) << "a car of each road, crashing into each other";
  EXPECT_GT(brokenCars, 0);
  EXPECT_EQ(brokenParkedOnTime, brokenCars) << "every broken car parked 5 s after its break";
  EXPECT_FALSE(backOnLane.empty()) << "some recover onto their lanes";
  EXPECT_EQ(engine.trace().events("game_ended").size(), 1u);
  StandardAssets::SA::Hide::ResetProcessState();
}

}  // namespace
}  // namespace traffic
