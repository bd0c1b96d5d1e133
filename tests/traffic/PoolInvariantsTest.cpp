// The pool check: quiet while every car of a lane is in exactly one of its lists and switched on
// or off to match, and naming the first car and the reason when a pool is broken.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "tests/traffic/TrafficWorld.h"
#include "traffic/PoolInvariants.h"

namespace traffic_test {
namespace {

using traffic::CarController;
using traffic::PoolFault;
using traffic::RoadScript;

TEST(PoolInvariants, NameTheFirstCarOutOfPlaceAndWhy) {
  using Lanes = std::vector<RoadScript::Lane>;
  struct Case {
    const char* what;  // null: the pools hold
    std::function<void(Lanes&)> spoil;
    int lane;
    const char* car;  // null: the fault names no car
  };
  // Lane 0 has Taxi out and Van, Bus parked (in that order); lane 1 has all three parked.
  const Case cases[] = {
      {nullptr, [](Lanes&) {}, -1, nullptr},
      {"in both lists", [](Lanes& l) { l[0].activeCars.push_back(l[0].deactiveCars[1]); }, 0, "Bus/0/0"},
      {"twice among the parked cars", [](Lanes& l) { l[1].deactiveCars.push_back(l[1].deactiveCars[0]); }, 1, "Taxi/0/1"},
      {"twice among the cars out", [](Lanes& l) { l[0].activeCars.push_back(l[0].activeCars[0]); }, 0, "Taxi/0/0"},
      {"parked but switched on", [](Lanes& l) { l[1].deactiveCars[2]->object().setActive(true); }, 1, "Bus/0/1"},
      {"out on the road but switched off", [](Lanes& l) { l[0].activeCars[0]->object().setActive(false); }, 0, "Taxi/0/0"},
      {"in the list of a lane not its own",
       [](Lanes& l) {
         l[0].deactiveCars.push_back(l[1].deactiveCars.back());
         l[1].deactiveCars.pop_back();
       },
       0, "Bus/0/1"},
      {"cars missing from the lane's lists", [](Lanes& l) { l[1].deactiveCars.erase(l[1].deactiveCars.begin()); }, 1, nullptr},
      {"an empty entry in a list", [](Lanes& l) { l[0].deactiveCars[0] = nullptr; }, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what ? c.what : "untouched");
    Street s;
    RoadScript& r = s.road({{-2}, {2, 60, -60}}, {s.carTemplate("Taxi"), s.carTemplate("Van"), s.carTemplate("Bus")});
    s.runFrames(1);
    s.release(r, 0);
    s.runFrames(1);
    c.spoil(r.lanes);
    const PoolFault fault = traffic::checkPools(*s.manager);
    if (!c.what) {
      EXPECT_FALSE(fault) << fault.describe();
      continue;
    }
    ASSERT_TRUE(fault);
    EXPECT_STREQ(fault.what, c.what);
    EXPECT_EQ(fault.road, 0);
    EXPECT_EQ(fault.lane, c.lane);
    if (c.car) {
      ASSERT_NE(fault.car, nullptr);
      EXPECT_EQ(fault.car->object().name(), c.car);
      EXPECT_EQ(fault.describe(), "road 0 lane " + std::to_string(c.lane) + ", " + c.car + ": " + c.what);
    } else {
      EXPECT_EQ(fault.car, nullptr);
      EXPECT_EQ(fault.describe(), "road 0 lane " + std::to_string(c.lane) + ": " + c.what +
                                      (fault.listed != fault.pooled ? " (2 listed of 3)" : ""));
    }
  }
}

// The new-road prompt drops the first road from the manager's list while its cars still drive on
// and park back: they are still checked.
TEST(PoolInvariants, StillSeeARoadDroppedFromTheManagersList) {
  Street s;
  RoadScript& r = s.road({{-2}}, {s.carTemplate("Taxi"), s.carTemplate("Van")});
  s.runFrames(1);
  s.release(r, 0);
  s.runFrames(1);
  s.manager->roads.erase(s.manager->roads.begin());
  r.lanes[0].activeCars.push_back(r.lanes[0].deactiveCars[0]);
  const PoolFault fault = traffic::checkPools(*s.manager);
  ASSERT_TRUE(fault);
  EXPECT_STREQ(fault.what, "in both lists");
}

}  // namespace
}  // namespace traffic_test
