// Filling the lanes' pools and releasing parked cars at each lane's rhythm.
#include <gtest/gtest.h>

#include "tests/traffic/TrafficWorld.h"

namespace traffic_test {
namespace {

using traffic::CarController;
using traffic::RoadManager;
using traffic::RoadScript;

TEST_F(TrafficWorld, EveryUsedLaneHoldsOneParkedCarOfEachTemplate) {
  RoadScript& r = road({{-2}, {2, 60, -60}}, {carTemplate("Taxi"), carTemplate("Van"), carTemplate("Bus")});
  runFrames(1);
  ASSERT_EQ(RoadManager::scr, manager);
  for (int lane = 0; lane < 2; ++lane) {
    const RoadScript::Lane& l = r.lanes[static_cast<std::size_t>(lane)];
    ASSERT_EQ(l.deactiveCars.size(), 3u);
    EXPECT_TRUE(l.activeCars.empty());
    EXPECT_TRUE(l.isLaneActive);
    EXPECT_EQ(l.spawnDelay, 10) << "the lane settings' default";
    std::vector<std::string> names;
    for (CarController* car : l.deactiveCars) {
      names.push_back(car->object().name());
      EXPECT_FALSE(car->object().activeSelf());
      EXPECT_EQ(car->transform().parent(), nullptr) << "at the scene root";
      EXPECT_EQ(car->myRoad, &r);
      EXPECT_EQ(car->myLaneNumber, lane);
      EXPECT_EQ(car->myPath, &l.carPath) << "the lane's own list";
      EXPECT_EQ(car->mySpawnPoint, l.spawnP->position());
    }
    const std::string suffix = "/0/" + std::to_string(lane);
    EXPECT_EQ(names, (std::vector<std::string>{"Taxi" + suffix, "Van" + suffix, "Bus" + suffix}));
  }
}

// Release times, in seconds after the first played frame, of a long lane with a pool of three.
TEST(TrafficRelease, FirstCarOneSecondAfterOpeningThenEverySpawnDelay) {
  struct Case {
    const char* what;
    float spawnDelay;
    float activatePercent;
    std::function<void(Street&, RoadScript&, float now)> during;  // called every frame
    double firstRelease;
    std::size_t releases;  // the pool holds three
  };
  const Case cases[] = {
      {"a lane open from the start", 3, 0, {}, 1, 3},
      {"no delay: then one car a frame", 0, 0, {}, 1, 3},
      {"held by DisableSpawn, which still primes, until 5 s",
       3,
       0,
       [](Street&, RoadScript& r, float now) {
         if (now < 0.01f) r.DisableSpawn();
         if (std::abs(now - 5) < 0.01f) r.ActivateSpawn();
       },
       6.02, 3},
      {"opened at 2 s by the crash points",
       3,
       50,
       [](Street& s, RoadScript&, float now) {
         if (std::abs(now - 2) < 0.01f) s.goal->curCrashPoint = 50;
       },
       3.02, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Street s;
    RoadScript& r = s.road({{0, -400, 400, 2, 2}}, {s.carTemplate("A"), s.carTemplate("B"), s.carTemplate("C")},
                           {{c.spawnDelay, c.activatePercent}});
    std::vector<engine::SceneObject*> walls = r.lanes[0].walls;
    s.runFrames(1);  // the first played frame: pools filled, timers primed
    const double start = s.engine.time().time;
    for (int frame = 0; frame < 13 * 50; ++frame) {
      const float now = static_cast<float>(s.engine.time().time - start);
      if (c.during) c.during(s, r, now);
      const bool wasOpen = !walls[0]->activeSelf();
      s.runFrames(1);
      if (!wasOpen && !walls[0]->activeSelf()) {
        EXPECT_NEAR(now + 0.02, c.activatePercent > 0 ? 2.02 : 0.02, 1e-3) << "the walls come down as it opens";
      }
    }
    std::vector<double> releases;
    for (const auto& e : s.events("car_released")) releases.push_back(e["t"].get<double>() - start);
    ASSERT_EQ(releases.size(), c.releases);
    // The first to the frame. Then the release frame itself does not count towards the next, and the
    // summed float steps fall a little short: each later car comes one to four frames after spawnDelay.
    EXPECT_NEAR(releases[0], c.firstRelease, 0.021);
    for (size_t i = 1; i < releases.size(); ++i) {
      const double gap = releases[i] - releases[i - 1];
      if (c.spawnDelay == 0) EXPECT_NEAR(gap, 0.02, 1e-6) << "release " << i;
      else EXPECT_TRUE(gap > c.spawnDelay + 0.01 && gap < c.spawnDelay + 0.09) << "release " << i << " after " << gap;
    }
    EXPECT_EQ(r.lanes[0].activeCars.size(), releases.size());
    EXPECT_EQ(r.lanes[0].deactiveCars.size(), 3 - releases.size());
  }
}

TEST_F(TrafficWorld, NothingIsReleasedOutsideAPlayedLevel) {
  StandardAssets::SA::IsGame(false);
  RoadScript& r = road({{0}}, {carTemplate()}, {{1, 0}});
  runSeconds(5);
  EXPECT_TRUE(r.lanes[0].activeCars.empty());
  StandardAssets::SA::IsGame(true);
  runSeconds(1.1);
  EXPECT_EQ(r.lanes[0].activeCars.size(), 1u) << "primed on the first played frame";
}

}  // namespace
}  // namespace traffic_test
